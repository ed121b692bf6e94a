// The dialog tests drive real windows on the offscreen platform, where the
// dialogs would otherwise take the no-display path.

#include "platform/ui/display.h"

#include <gtest/gtest.h>

namespace {

class WindowsShown final : public ::testing::Environment {
public:
    void SetUp() override { kp::ui::setDisplayAvailableForTesting(true); }
    void TearDown() override { kp::ui::setDisplayAvailableForTesting(std::nullopt); }
};

[[maybe_unused]] const auto* const registered = ::testing::AddGlobalTestEnvironment(new WindowsShown);

}  // namespace
