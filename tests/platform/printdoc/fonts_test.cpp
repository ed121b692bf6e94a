// Where the program finds the project's font map.

#include "platform/os/program.h"
#include "platform/printdoc/fonts.h"
#include "support/testenv.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kp::printdoc {
namespace {

TEST(ProjectFonts, BesideTheProgramThenInItsShareFolderAndTheSourceTreeOnlyForTheBuildTree) {
    QTemporaryDir dir;
    const QString bin = dir.path() + QStringLiteral("/usr/bin");
    QDir().mkpath(bin);
    os::setProgramPathForTesting(bin + QStringLiteral("/kitchenprint"));
    // Installed, without a font map of its own: never the source tree's.
    EXPECT_EQ(projectFontsFile(), QString());
    const QString share = dir.path() + QStringLiteral("/usr/share/kitchenprint/kitchenprint-fonts.conf");
    test::writeBytes(share, "<fontconfig/>");
    EXPECT_EQ(projectFontsFile(), share);
    const QString beside = bin + QStringLiteral("/kitchenprint-fonts.conf");
    test::writeBytes(beside, "<fontconfig/>");
    EXPECT_EQ(projectFontsFile(), beside);
    os::setProgramPathForTesting({});
    // This test runs from the build tree.
    EXPECT_TRUE(projectFontsFile().endsWith(QStringLiteral("/fonts/kitchenprint-fonts.conf")));
}

}  // namespace
}  // namespace kp::printdoc
