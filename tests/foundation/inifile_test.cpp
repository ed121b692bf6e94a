/*
 * Checks how InitGlobal turns an ini file, or its absence, into the process-wide settings and the
 * log file names. IniEnv puts the program at bin/kitchenprint in a scratch folder, and each test
 * may write an ini file there before it calls InitGlobal. The results are read straight from the
 * globals.
 */
#include "foundation/globals.h"
#include "foundation/inifile.h"
#include "platform/os/program.h"
#include "platform/text/cp950.h"
#include "support/testenv.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace kp;

namespace {

struct IniEnv : kp::test::TestEnv {
    IniEnv() {
        os::setProgramPathForTesting(path("bin/kitchenprint"));
        QDir().mkpath(path("bin"));
        saved_ = QDir::currentPath();
    }
    // InitGlobal changes the current folder, so the old one is restored here, before the TestEnv
    // base is destroyed.
    ~IniEnv() {
        os::setProgramPathForTesting({});
        QDir::setCurrent(saved_);
    }
    // The body is stored in the ANSI code page, so Chinese values such as CustName test the
    // decoding as well.
    void writeIni(const QString& body) { kp::test::writeBytes(path("bin/kitchenprint.ini"), text::toAnsi(body)); }
    QString saved_;
};

}  // namespace

TEST(InitGlobal, NoIniFileGivesDefaults) {
    IniEnv env;
    InitGlobal(QStringLiteral("kitchenprint.ini"), env.path("bin"));
    EXPECT_EQ(gIniFile, env.path("bin/kitchenprint.ini"));
    EXPECT_EQ(gLogFile, env.path("bin/kitchenprint.LOG"));
    EXPECT_EQ(gErrFile, env.path("bin/kitchenprint.ERR"));
    EXPECT_EQ(QDir::currentPath(), env.path("bin"));
    EXPECT_EQ(Calendar, QStringLiteral("YYYY/MM/DD"));
    EXPECT_EQ(DateSep, QStringLiteral("/"));
    EXPECT_EQ(AmtFmt, QStringLiteral("#,##0"));
    EXPECT_EQ(gUserID, os::userName().left(20));
    EXPECT_EQ(gPCName, os::computerName());
    EXPECT_TRUE(CustName.isEmpty());
    EXPECT_TRUE(PrintCheckLogo.isEmpty());
    EXPECT_EQ(gDateQuote, QStringLiteral("'"));
}

TEST(InitGlobal, KeysAndTransforms) {
    IniEnv env;
    // Thirty characters exceed the 20 kept from a login name, so any cut would show.
    const QString longUser = QString(30, u'u');
    env.writeIni(QStringLiteral("[PARAM]\r\ncustname=鼎泰小館\r\nCalendar=CC/MM/DD\r\nDateSep=-\r\n"
                                "PrintCheckLogo=logo.bmp\r\nDefUserID=%1\r\nAmtFmt=   \r\n")
                     .arg(longUser));
    InitGlobal(QStringLiteral("kitchenprint.ini"), env.path("bin"));
    // The file spells this key in lower case, so key names match without regard to case.
    EXPECT_EQ(CustName, QStringLiteral("鼎泰小館"));
    EXPECT_EQ(Calendar, QStringLiteral("CC/MM/DD"));
    EXPECT_EQ(DateSep, QStringLiteral("-"));
    EXPECT_EQ(gUserID, longUser);  // used whole; only the login name is cut
    // A value of blanks alone counts as missing and gives the default.
    EXPECT_EQ(AmtFmt, QStringLiteral("#,##0"));
    // A bare file name is taken from the DAT folder beside bin, and the ".." stays in the stored
    // path.
    EXPECT_EQ(PrintCheckLogo, env.path("bin/../DAT/logo.bmp"));
}

TEST(InitGlobal, WithoutFolderFilesLieBesideTheProgramFolder) {
    IniEnv env;
    InitGlobal();
    // With no arguments the ini name also changes, to VXPARAM.INI in DAT, while the logs go to
    // LOG.
    EXPECT_EQ(gIniFile, env.path("bin/../DAT/VXPARAM.INI"));
    EXPECT_EQ(gLogFile, env.path("bin/../LOG/kitchenprint.LOG"));
}
