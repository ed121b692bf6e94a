// The program as a service manager runs it: how it ends and what it tells.

#include "platform/db/support/testdatabase.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace kp {
namespace {

// A copy of the program in a folder of its own, with its own lock, settings
// store, drive root and folder printers.
class Program : public ::testing::Test {
protected:
    void SetUp() override {
        exe = env.path(QStringLiteral("exe"));
        QDir().mkpath(exe);
        QDir().mkpath(env.path(QStringLiteral("printers/K1")));
        QDir().mkpath(env.path(QStringLiteral("drive_c")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(KP_KITCHENPRINT_EXE), exe + QStringLiteral("/kitchenprint")));
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        e.insert(QStringLiteral("KITCHENPRINT_LOCK_DIR"), env.dir());
        e.insert(QStringLiteral("XDG_CONFIG_HOME"), env.path(QStringLiteral("config")));
        e.insert(QStringLiteral("KITCHENPRINT_PRINTERS_DIR"), env.path(QStringLiteral("printers")));
        e.insert(QStringLiteral("KITCHENPRINT_DRIVE_C"), env.path(QStringLiteral("drive_c")));
        p.setProcessEnvironment(e);
        p.setWorkingDirectory(exe);
    }
    void TearDown() override {
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished();
        }
    }
    void start() { p.start(exe + QStringLiteral("/kitchenprint"), {}); }
    QString standardError() { return QString::fromUtf8(p.readAllStandardError()); }

    test::TestEnv env;
    QString exe;
    QProcess p;
};

TEST_F(Program, AStartWithoutSettingsEndsWithStatus1AndOneLine) {
    start();
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 1);
    const QString err = standardError();
    EXPECT_EQ(err.count(u'\n'), 1) << qPrintable(err);
    EXPECT_TRUE(err.startsWith(QStringLiteral("kitchenprint: 連線失敗!"))) << qPrintable(err);
    EXPECT_TRUE(err.contains(QStringLiteral("the settings file does not exist"))) << qPrintable(err);
}

TEST_F(Program, ADisplayThatCannotBeOpenedEndsWithOneLine) {
    QProcessEnvironment e = p.processEnvironment();
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    e.insert(QStringLiteral("DISPLAY"), QStringLiteral(":97"));
    e.remove(QStringLiteral("WAYLAND_DISPLAY"));
    p.setProcessEnvironment(e);
    start();
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(p.exitCode(), 0);
    const QString err = standardError();
    EXPECT_EQ(err.count(u'\n'), 1) << qPrintable(err);
    EXPECT_TRUE(err.startsWith(QStringLiteral("kitchenprint: cannot open the display"))) << qPrintable(err);
}

TEST_F(Program, SigtermEndsARunningServiceWithStatus0AndTheExitFiles) {
    test::TestDatabase db(test::DbKind::SQLite, env.dir());
    test::writeBytes(exe + QStringLiteral("/kitchenprint.ini"),
                     QStringLiteral("[PARAM]\r\nGCNT=%1\r\n").arg(db.connString()).toUtf8());
    start();
    // The window is up once it has listed the installed printers.
    const QString listed = exe + QStringLiteral("/ServerPrinter.txt");
    for (int i = 0; i < 600 && !QFile::exists(listed) && p.state() != QProcess::NotRunning; ++i) {
        p.waitForFinished(100);
    }
    ASSERT_TRUE(QFile::exists(listed)) << qPrintable(standardError());
    p.terminate();  // SIGTERM
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    const QDir logs(exe + QStringLiteral("/LOG"));
    EXPECT_EQ(logs.entryList({QStringLiteral("GDL*.TXT")}, QDir::Files).size(), 1);
    EXPECT_EQ(logs.entryList({QStringLiteral("L2*.TXT")}, QDir::Files).size(), 1);
}

}  // namespace
}  // namespace kp
