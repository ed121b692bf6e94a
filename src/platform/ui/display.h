#pragma once
// Whether an operator can see and answer a window.

#include <optional>

namespace kp::ui {

// True for a widget application on a real display; false without one (the
// offscreen or minimal platform, or no widget application), where a window
// that waits for an answer would wait forever.
bool displayAvailable();

// Lets tests drive windows on the offscreen platform (true) or check the
// behaviour without a display (false); nullopt restores the real answer.
void setDisplayAvailableForTesting(std::optional<bool> available);

}  // namespace kp::ui
