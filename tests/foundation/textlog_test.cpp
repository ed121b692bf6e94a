/*
 * Checks the error record, the error box and the plain text logs, including what happens when a
 * file cannot be written or grows too large. LogEnv points the global log names into a scratch
 * folder, and the tests compare the files' bytes with the boxes and beeps caught by the notifier.
 * WriteErrLog only records, while ShowErrMsg records, beeps and shows a box.
 */
#include "foundation/globals.h"
#include "foundation/textlog.h"
#include "platform/core/error.h"
#include "platform/text/cp950.h"
#include "support/testenv.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace kp;

namespace {

struct LogEnv : kp::test::TestEnv {
    LogEnv() {
        gLogFile = path("kitchenprint.LOG");
        gErrFile = path("kitchenprint.ERR");
    }
};

}  // namespace

TEST(ErrorRecord, ByteExactFixture) {
    LogEnv env;
    // The record contains the time, so the clock must match the fixture for the bytes to agree.
    env.clock.setNow(QDateTime(QDate(2024, 1, 2), QTime(9, 4, 5)));
    WriteErrLog("Demo", ErrorValue{13, QStringLiteral("Type mismatch")});
    EXPECT_EQ(kp::test::readBytes(gErrFile), kp::test::readBytes(KP_FIXTURES_DIR "/error_record_demo_13.err"));
    EXPECT_TRUE(env.notifier.boxes.empty());
    EXPECT_EQ(env.notifier.beeps, 0);
}

TEST(ErrorRecord, ShowErrMsgBeepsRecordsAndBoxesTheThrownError) {
    LogEnv env;
    try {
        // ShowErrMsg is not handed the error and takes the one being handled, so it has to be
        // called inside the catch block.
        throw Error(-2147467259, QStringLiteral("Login failed; Password=hunter2"));
    } catch (...) {
        ShowErrMsg("ConnectADO:Provider=SQLOLEDB;Pwd=hunter2");
    }
    ASSERT_EQ(env.notifier.boxes.size(), 1u);
    const auto& box = env.notifier.boxes.front();
    EXPECT_EQ(box.buttons, mb::OKOnly | mb::Exclamation);
    EXPECT_EQ(box.title, QStringLiteral("kitchenprint"));
    // Passwords are masked in both the procedure text and the error message, whichever key name
    // they follow.
    EXPECT_EQ(box.prompt, QStringLiteral("處理程序: (ConnectADO:Provider=SQLOLEDB;Pwd=****)\r\n"
                                         "執行錯誤, 代碼: -2147467259\r\n訊息: \r\n"
                                         "     Login failed; Password=****\r\n\r\n"));
    EXPECT_EQ(env.notifier.beeps, 1);
    EXPECT_EQ(env.notifier.cursorResets, 1);
    const QString record = text::fromAnsi(kp::test::readBytes(gErrFile));
    EXPECT_TRUE(record.contains(QStringLiteral("執行錯誤, 代碼: -2147467259\r\n")));
    // The file must be masked as well as the box.
    EXPECT_FALSE(record.contains(QStringLiteral("hunter2")));
}

TEST(ErrorRecord, MissingErrorFolderStillShowsTheBox) {
    LogEnv env;
    gErrFile = env.path("no/such/folder/x.ERR");
    // A record that cannot be written is dropped without a second error, and the caller still gets
    // the user's answer.
    EXPECT_EQ(ShowErrMsgFn("Demo", ErrorValue{5, QStringLiteral("x")}), mb::OK);
    EXPECT_EQ(env.notifier.boxes.size(), 1u);
    EXPECT_FALSE(QFile::exists(gErrFile));
}

TEST(TextLog, LineFormatAndTargets) {
    LogEnv env;
    WriteLog("ABC");
    WriteLog("廚房印表機尚未安裝(pvPrinter), 無法列印:EPSON", env.path("EPSON.log"));
    // The clock is not set here, so this is the time a TestEnv starts with.
    EXPECT_EQ(kp::test::readBytes(gLogFile), QByteArray("2024-03-07 14:05:09 => ABC\r\n"));
    EXPECT_EQ(kp::test::readBytes(env.path("EPSON.log")),
              text::toAnsi(u"2024-03-07 14:05:09 => 廚房印表機尚未安裝(pvPrinter), 無法列印:EPSON\r\n"));
    // WriteTEXT adds the line end but no time stamp.
    WriteTEXT("EPSON\tmedia-empty", env.path("KP_ERR.TXT"));
    EXPECT_EQ(kp::test::readBytes(env.path("KP_ERR.TXT")), QByteArray("EPSON\tmedia-empty\r\n"));
}

TEST(TextLog, UnwritableLogIsRecordedUnderWriteLog) {
    LogEnv env;
    WriteLog("lost", env.path("missing/dir/x.log"));
    const QString record = text::fromAnsi(kp::test::readBytes(gErrFile));
    // A log line that cannot be written is not lost silently: the failure goes to the error file
    // under the writer's name.
    EXPECT_TRUE(record.contains(QStringLiteral("處理程序: (WriteLog)")));
}

TEST(LogTrimming, BoundaryAtOneThousandKilobytes) {
    // The limit is in units of 1024 bytes, so 1000 means 1024000. A file of exactly that size
    // stays, and one more byte trims it.
    struct Case {
        qint64 size;
        bool trimmed;
    } cases[] = {{1024000, false}, {1024001, true}};
    for (const auto& c : cases) {
        // A new environment for each size keeps the first case's files out of the second.
        LogEnv env;
        kp::test::writeBytes(gLogFile, QByteArray(c.size, 'x'));
        kp::test::writeBytes(gErrFile, QByteArray(c.size, 'y'));
        CheckLogSize(1000);
        CheckErrSize(1000);
        EXPECT_EQ(QFile::exists(gLogFile), !c.trimmed) << c.size;
        EXPECT_EQ(QFile::exists(gLogFile + ".Bak"), c.trimmed) << c.size;
        if (c.trimmed) {
            EXPECT_EQ(QFile(gLogFile + ".Bak").size(), c.size);
        }
        EXPECT_EQ(QFile::exists(gErrFile), !c.trimmed) << c.size;
        // The error log is deleted outright, while the text log is kept as a .Bak copy.
        EXPECT_FALSE(QFile::exists(gErrFile + ".Bak"));
    }
}

TEST(LogTrimming, DefaultLimitAndMissingLog) {
    LogEnv env;
    CheckLogSize();  // no log: nothing happens
    EXPECT_FALSE(QFile::exists(gLogFile + ".Bak"));
    // The default limit is 100 kilobytes, and this file is one byte over it.
    kp::test::writeBytes(gLogFile, QByteArray(100 * 1024 + 1, 'x'));
    kp::test::writeBytes(gLogFile + ".Bak", "older copy");
    CheckLogSize();
    EXPECT_FALSE(QFile::exists(gLogFile));
    EXPECT_EQ(QFile(gLogFile + ".Bak").size(), 100 * 1024 + 1);  // the older copy is replaced
}
