#include "foundation/filehelpers.h"
#include "foundation/globals.h"
#include "platform/text/cp950.h"
#include "platform/settings/registry.h"
#include "support/testenv.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace kp;

TEST(FileHelpers, ExistenceChecks) {
    kp::test::TestEnv env;
    kp::test::writeBytes(env.path("drive_c/RU35/file.txt"), "x");
    EXPECT_TRUE(DirExists(env.path("drive_c/RU35")));
    EXPECT_FALSE(DirExists(env.path("drive_c/RU35/file.txt")));
    EXPECT_TRUE(FileExists(env.path("drive_c/RU35/file.txt")));
    EXPECT_FALSE(FileExists(env.path("drive_c/RU35")));
    // An empty path names nothing, not even the current folder.
    EXPECT_FALSE(DirExists(""));
    EXPECT_FALSE(FileExists(""));
    EXPECT_TRUE(DirExists("C:\\RU35"));  // under the drive root
    EXPECT_TRUE(FileExists("C:\\RU35\\file.txt"));
}

TEST(FileHelpers, AddPathSep) {
    EXPECT_EQ(AddPathSep("C:\\TEMP", "\\"), QStringLiteral("C:\\TEMP\\"));
    EXPECT_EQ(AddPathSep("C:\\TEMP\\", "\\"), QStringLiteral("C:\\TEMP\\"));
    // An empty path stays empty, since a lone separator would turn it into the root of the drive.
    EXPECT_EQ(AddPathSep("", "\\"), QString());
    EXPECT_EQ(AddPathSep("a\\\\", "\\\\"), QStringLiteral("a\\\\\\\\"));  // a longer separator is always added
}

TEST(FileHelpers, ShellWaitRunsWithoutAShell) {
    kp::test::TestEnv env;
    // The result is the program's own exit code. Negative results mean that nothing ran, as with
    // the missing program and the empty list below.
    EXPECT_EQ(ShellWait({"/bin/sh", "-c", "exit 3"}), 3);
    // Arguments are never re-parsed: the ";" stays part of one argument.
    EXPECT_EQ(ShellWait({"/bin/test", "a;b", "=", "a;b"}), 0);
    EXPECT_LT(ShellWait({env.path("no-such-program")}), 0);
    EXPECT_LT(ShellWait({}), 0);
}

TEST(FileHelpers, PortReady) {
    kp::test::TestEnv env;
    EXPECT_TRUE(PortReady("Kitchen1"));  // no port name: nothing is opened
    // The lower-case prefix still counts as a port name here, so com99 is tried and fails where
    // Kitchen1 is passed over.
    EXPECT_FALSE(PortReady("com99"));
}

TEST(ResetComPort, RefusesBadNamesWithoutRunningAnything) {
    kp::test::TestEnv env;
    gLogFile = env.path("kitchenprint.LOG");
    gErrFile = env.path("kitchenprint.ERR");

    // Unlike PortReady, the prefix check here is case-sensitive, and it is the one refusal in this
    // test that shows a box.
    EXPECT_FALSE(ResetComPort("com1"));
    ASSERT_EQ(env.notifier.boxes.size(), 1u);
    EXPECT_EQ(env.notifier.boxes[0].prompt, QStringLiteral("(ResetComPort)只能重設COM通訊埠"));
    EXPECT_EQ(env.notifier.boxes[0].buttons, mb::OKOnly | mb::Exclamation);
    EXPECT_EQ(gMsg, QStringLiteral("(ResetComPort)只能重設COM通訊埠"));

    // These names pass the prefix check and fail afterwards: no number, a letter, trailing shell
    // text, and a port that is not there.
    for (const char* port : {"COM", "COMx", "COM1 & rm -rf /", "COM99"}) {
        EXPECT_FALSE(ResetComPort(port, 2400)) << port;
        EXPECT_EQ(gMsg, QStringLiteral("(ResetComPort)重設通訊埠失敗:") + QString::fromLatin1(port));
    }
    EXPECT_EQ(env.notifier.boxes.size(), 1u);  // the failures go to the text log only
    EXPECT_TRUE(text::fromAnsi(kp::test::readBytes(gLogFile)).contains(QStringLiteral("(ResetComPort)重設通訊埠失敗:COM99")));
}

TEST(ResetComPort, UnsettableDeviceFails) {
    kp::test::TestEnv env;
    gLogFile = env.path("kitchenprint.LOG");
    // A regular file stands in for a device that is no terminal: termios refuses it.
    kp::test::writeBytes(env.path("fake-tty"), "");
    kp::settings::SaveSetting("kitchenprint", "Ports", "COM5", env.path("fake-tty"));
    EXPECT_FALSE(ResetComPort("COM5", "abc"));
}
