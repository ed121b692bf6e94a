/*
 * Runs the program's start, Main, in a temporary program folder and checks each way it can go on
 * or end. The order it must keep is: lock, program folder, ini file, up to twenty connection
 * tries, LOG folder, product parameters, main window. Tests replace single steps through
 * StartupSteps and look at how far the start came: the connection strings seen, the sleeps, the
 * boxes, the files written, and the status and line that startEnd() holds after a failed start.
 * Several tests also check that a password appears in none of the texts shown or logged.
 */
#include "foundation/startup.h"

#include "foundation/globals.h"
#include "platform/os/instance.h"
#include "platform/os/program.h"
#include "platform/settings/registry.h"
#include "platform/text/cp950.h"
#include "platform/ui/inputbox.h"
#include "posdb.h"
#include "qtprint.h"
#include "support/otheruser.h"
#include "support/testenv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <sys/stat.h>

namespace kp {
namespace {

// Each test starts a program of its own name, so the single-instance lock
// one test holds until the process ends never stops the next.
class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        static int serial = 0;
        // The process number keeps test programs that run side by side apart, and the counter
        // keeps the tests of one process apart. The ini, lock and error files all take this name.
        name = QStringLiteral("kpstart%1_%2").arg(QCoreApplication::applicationPid()).arg(++serial);
        folder = env.path(QStringLiteral("exe"));
        QDir().mkpath(folder);
        os::setProgramPathForTesting(folder + u'/' + name);
        // The lock folder lies beside the program folder, not in it, so tests can compare the
        // whole content of the program folder.
        QDir().mkpath(lockFolder());
        qputenv("KITCHENPRINT_LOCK_DIR", lockFolder().toLocal8Bit());
        // These globals outlive a test; a connection string or password from the one before must
        // not reach this start.
        gMainForm = nullptr;
        gConnStr.clear();
        gDBPassword.clear();
    }
    void TearDown() override {
        // Environment variables, program path and input box handler belong to the process, so they
        // are put back even for tests that did not set them.
        qunsetenv("KITCHENPRINT_LOCK_DIR");
        qunsetenv("KITCHENPRINT_HOME");
        os::setProgramPathForTesting({});
        ui::setInputBoxHandler({});
        gCN.reset();
    }
    // Writes the file in the ANSI code page and supplies the section header, so a test passes only
    // the lines below [PARAM].
    void ini(const QString& body) {
        test::writeBytes(folder + u'/' + name + QStringLiteral(".ini"), text::toAnsi(QStringLiteral("[PARAM]\r\n") + body));
    }
    QString iniPath() const { return folder + u'/' + name + QStringLiteral(".ini"); }
    QString lockFolder() const { return env.path(QStringLiteral("lock")); }
    QString lockPath() const { return lockFolder() + u'/' + name + QStringLiteral(".lock"); }
    QString errors() const { return text::fromAnsi(test::readBytes(folder + u'/' + name + QStringLiteral(".ERR"))); }

    // Connection tries answered from a script; counts the window shows.
    StartupSteps scripted(int succeedAt) {
        StartupSteps s;
        // The string is recorded before the count is compared, so succeedAt counts from 1. With 0
        // no try ever matches and all of them fail.
        s.connect = [this, succeedAt](const QString& conn) {
            seen.push_back(conn);
            return static_cast<int>(seen.size()) == succeedAt;
        };
        s.loadProductParams = [this] { ++paramLoads; };
        s.showMainWindow = [this] { ++windows; };
        return s;
    }
    // Leaves out the first sleep, so it may be called only after a start that came as far as that
    // one.
    std::vector<qint64> retrySleeps() const {
        return {env.clock.sleeps.begin() + 1, env.clock.sleeps.end()};  // after the first second
    }

    test::TestEnv env;
    QString name;
    QString folder;
    std::vector<QString> seen;
    int paramLoads = 0;
    int windows = 0;
};

TEST_F(Startup, SuccessAtTheFirstTry) {
    ini(QStringLiteral("GCNT=Driver={PostgreSQL};Server=db1;Database=pos\r\n"));
    EXPECT_TRUE(Main(scripted(1)));
    ASSERT_EQ(seen.size(), 1u);
    // The value holds equals signs of its own; only the first one on the line parts it from the
    // key.
    EXPECT_EQ(seen[0], QStringLiteral("Driver={PostgreSQL};Server=db1;Database=pos"));
    EXPECT_EQ(env.clock.sleeps, std::vector<qint64>{1000});  // one second before GCNT is read
    EXPECT_EQ(env.clock.doEventsCalls, 0);
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/LOG")).isDir());
    EXPECT_EQ(paramLoads, 1);
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(gIniFile, iniPath());
    EXPECT_EQ(QDir::currentPath(), folder);
}

// Nineteen failures each cost one sleep of half a second and one round of events; the success at
// the twentieth try ends the loop without another.
TEST_F(Startup, SuccessAtTheTwentiethTry) {
    ini(QStringLiteral("GCNT=x\r\n"));
    EXPECT_TRUE(Main(scripted(20)));
    EXPECT_EQ(seen.size(), 20u);
    EXPECT_EQ(retrySleeps(), std::vector<qint64>(19, 500));
    EXPECT_EQ(env.clock.doEventsCalls, 19);
    EXPECT_EQ(windows, 1);
}

TEST_F(Startup, TwentyFailedTriesEndWithTheMaskedFailureBox) {
    // A real connection try on a database file that does not exist.
    const QString conn = QStringLiteral("Driver={SQLite3 ODBC Driver};Database=") + env.path(QStringLiteral("none.db")) +
                         QStringLiteral(";Pwd=geheim");
    ini(QStringLiteral("GCNT=") + conn + QStringLiteral("\r\n"));
    // The connect step is left unset, so the program's own connection code runs and writes its
    // error records.
    StartupSteps steps;
    steps.showMainWindow = [this] { ++windows; };
    EXPECT_FALSE(Main(steps));
    EXPECT_EQ(windows, 0);
    EXPECT_EQ(retrySleeps(), std::vector<qint64>(20, 500));  // the 20th failure sleeps too
    EXPECT_EQ(env.clock.doEventsCalls, 20);
    ASSERT_FALSE(env.notifier.boxes.empty());
    const auto& box = env.notifier.boxes.back();
    // The box repeats the connection string up to the password and puts four stars in its place,
    // whatever the password's length.
    EXPECT_EQ(box.prompt, QStringLiteral("連線失敗!\r\n") + conn.left(conn.indexOf(QStringLiteral("geheim"))) +
                              QStringLiteral("****\r\n請檢查GCNT設定:") + iniPath());
    EXPECT_EQ(box.buttons, mb::OKOnly);
    EXPECT_EQ(box.title, os::programTitle());
    EXPECT_EQ(errors().count(QStringLiteral("處理程序: (ConnectADO:")), 20);
    EXPECT_FALSE(errors().contains(QStringLiteral("geheim")));
    // The LOG folder is made only once a connection stands, so a failed start leaves none behind.
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/LOG")));
}

// A server that refuses the password: the supervisor's line carries the
// server's reason after the box's text, the password masked; the box and
// the error records stay as they were.
TEST_F(Startup, ARefusedPasswordIsNamedOnStandardErrorWithoutIt) {
    KP_REQUIRE_DB_KIND(test::DbKind::PostgreSQL);
    // The test server asks this role, and only it, for its password.
    QString conn = qEnvironmentVariable("KITCHENPRINT_TEST_PG");
    ASSERT_TRUE(conn.contains(QStringLiteral("Uid=postgres;")));
    // The role and its wrong password take the place of the usual user; the rest of the string
    // still leads to the test server.
    conn.replace(QStringLiteral("Uid=postgres;"), QStringLiteral("Uid=kp_password;Pwd=wrong-4711;"));
    ini(QStringLiteral("GCNT=") + conn + QStringLiteral("\r\n"));
    StartupSteps steps;
    steps.showMainWindow = [this] { ++windows; };
    EXPECT_FALSE(Main(steps));
    const QString boxText = connectFailureText(conn, iniPath());
    ASSERT_FALSE(env.notifier.boxes.empty());
    EXPECT_EQ(env.notifier.boxes.back().prompt, boxText);
    EXPECT_EQ(startEnd().status, 1);
    const QString line = startEnd().line;
    // The line is the box's text with its line breaks turned into blanks, so that it stays one
    // line, followed by the reason of the last try.
    EXPECT_TRUE(line.startsWith(QString(boxText).replace(QStringLiteral("\r\n"), QStringLiteral(" ")) +
                                QStringLiteral("; the last try: ")))
        << qPrintable(line);
    EXPECT_TRUE(line.contains(QStringLiteral("password authentication failed for user \"kp_password\"")))
        << qPrintable(line);
    EXPECT_FALSE(line.contains(QStringLiteral("wrong-4711"))) << qPrintable(line);
    EXPECT_FALSE(line.contains(u'\n'));
    EXPECT_EQ(errors().count(QStringLiteral("處理程序: (ConnectADO:")), 20);
    EXPECT_FALSE(errors().contains(QStringLiteral("wrong-4711")));
}

TEST_F(Startup, MissingConnectionStringFailsWithAnEmptySecondLine) {
    ini(QString());
    EXPECT_FALSE(Main(scripted(0)));
    // An empty string is tried like any other, all twenty times, instead of ending the start at
    // once.
    EXPECT_EQ(seen.size(), 20u);
    EXPECT_EQ(env.notifier.boxes.back().prompt, QStringLiteral("連線失敗!\r\n\r\n請檢查GCNT設定:") + iniPath());
}

// Past the limit (ulimit -f) a write fails with "File too large", which the
// writer reports; the signal's default action would end the service.
TEST_F(Startup, AWritePastTheFileSizeLimitFailsInsteadOfEndingTheProgram) {
    // The default action is put back first, so the ignored signal found below can only come from
    // Main.
    std::signal(SIGXFSZ, SIG_DFL);
    ini(QStringLiteral("GCNT=x\r\n"));
    EXPECT_TRUE(Main(scripted(1)));
    struct sigaction now {};
    // With no new action given, the call only reads the current one.
    ASSERT_EQ(::sigaction(SIGXFSZ, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
}

// The prompt comes when SQLOLEDB stands somewhere after the first character and the string has no
// Password keyword. An empty Password counts as present, while Pwd does not count at all.
TEST(StartupPassword, PromptDecisionTable) {
    struct Case {
        const char* conn;
        bool prompt;
    };
    const Case cases[] = {
        {"SQLOLEDB;Server=s1", false},                           // at position 1
        {"Provider=SQLOLEDB.1;Server=s1", true},
        {"Provider=sqloledb;Server=s1", true},                   // any case
        {"Provider=SQLOLEDB;Server=s1;Password=x", false},
        {"Provider=SQLOLEDB;Server=s1;PASSWORD=", false},        // any case, empty value
        {"Provider=SQLOLEDB;Server=s1;Pwd=x", true},             // another keyword
        {"Driver={PostgreSQL};Server=s1", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(needsPasswordPrompt(QString::fromLatin1(c.conn)), c.prompt) << c.conn;
}

// The string has a Pwd but no Password, so the user is asked. The prompt shows the string with the
// old password masked, and GCNTPWD fills the input field. The answer is appended as a Password
// entry, leaving the old Pwd where it was.
TEST_F(Startup, PasswordPromptMasksAndAppendsTheAnswer) {
    ini(QStringLiteral("GCNT=Provider=SQLOLEDB;Server=s1;Pwd=old\r\nGCNTPWD=preset\r\n"));
    std::vector<ui::InputBoxRequest> asked;
    ui::setInputBoxHandler([&](const ui::InputBoxRequest& r) {
        asked.push_back(r);
        return QStringLiteral("s3cret");
    });
    EXPECT_FALSE(Main(scripted(0)));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].prompt, QStringLiteral("Provider=SQLOLEDB;Server=s1;Pwd=****"));
    EXPECT_EQ(asked[0].title, QStringLiteral("資料庫連線密碼"));
    EXPECT_EQ(asked[0].defaultText, QStringLiteral("preset"));
    EXPECT_TRUE(asked[0].masked);
    EXPECT_EQ(seen.front(), QStringLiteral("Provider=SQLOLEDB;Server=s1;Pwd=old;Password=s3cret;"));
    EXPECT_EQ(gDBPassword, QStringLiteral("s3cret"));
    // The failure box must hide both passwords, the one from the ini file and the typed one.
    const QString box = env.notifier.boxes.back().prompt;
    EXPECT_FALSE(box.contains(QStringLiteral("s3cret")));
    EXPECT_FALSE(box.contains(QStringLiteral("old")));
}

TEST_F(Startup, CancelledPromptAppendsAnEmptyPassword) {
    ini(QStringLiteral("GCNT=Provider=SQLOLEDB;Server=s1;\r\n"));
    ui::setInputBoxHandler([](const ui::InputBoxRequest&) { return QString(); });
    EXPECT_TRUE(Main(scripted(1)));
    // The string already ends with a semicolon and the appended part brings its own, hence the two
    // in a row. The start goes on with the empty password.
    EXPECT_EQ(seen.front(), QStringLiteral("Provider=SQLOLEDB;Server=s1;;Password=;"));
}

// A typed password that holds ";" or starts with a quote stays one value: the
// connection gets all of it and the failure box shows none of it.
TEST_F(Startup, TypedPasswordWithSeparatorStaysWhole) {
    ini(QStringLiteral("GCNT=Provider=SQLOLEDB;Server=s1\r\n"));
    ui::setInputBoxHandler([](const ui::InputBoxRequest&) { return QStringLiteral("ab;c\"d"); });
    EXPECT_FALSE(Main(scripted(0)));
    // The value is put in double quotes and a quote inside it is doubled: ab;c"d becomes
    // "ab;c""d". gDBPassword keeps the text as typed.
    EXPECT_EQ(seen.front(), QStringLiteral("Provider=SQLOLEDB;Server=s1;Password=\"ab;c\"\"d\";"));
    EXPECT_EQ(gDBPassword, QStringLiteral("ab;c\"d"));
    EXPECT_EQ(env.notifier.boxes.back().prompt,
              QStringLiteral("連線失敗!\r\nProvider=SQLOLEDB;Server=s1;Password=****;\r\n請檢查GCNT設定:") + iniPath());
}

TEST_F(Startup, SecondInstanceEndsWithOneLineAndStatus75) {
    ini(QStringLiteral("GCNT=x\r\n"));
    // The lock is held by the test itself, so the process number in the expected line is its own.
    os::SingleInstance first(name);
    ASSERT_TRUE(first.acquired());
    // A marker: had Main come as far as choosing its ini file, this text would be gone.
    gIniFile = QStringLiteral("untouched");
    EXPECT_FALSE(Main(scripted(1)));
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(gIniFile, QStringLiteral("untouched"));
    EXPECT_TRUE(env.notifier.boxes.empty());
    EXPECT_TRUE(env.clock.sleeps.empty());
    // The ini file is still the only entry, so the second copy wrote neither a LOG folder nor an
    // error file.
    EXPECT_EQ(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{name + QStringLiteral(".ini")});
    // Standard error only: why this copy did not start.
    EXPECT_EQ(startEnd().status, 75);
    EXPECT_EQ(startEnd().line,
              QStringLiteral("another copy runs (process %1); lock %2").arg(QCoreApplication::applicationPid()).arg(lockPath()));
}

TEST_F(Startup, ALockThatCannotBeHadEndsWithStatus1AndTouchesNothing) {
    ini(QStringLiteral("GCNT=x\r\n"));
    struct Case {
        const char* name;
        QString lockFolder;
        QString says;
    };
    QDir().mkpath(lockPath());  // a folder where the lock file belongs
    const Case cases[] = {
        {"lock folder missing", env.path(QStringLiteral("no-such-folder")), QStringLiteral("does not exist")},
        {"a folder in the way", lockFolder(), QStringLiteral("is a folder")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Overrides the folder from SetUp for this case; TearDown removes the variable.
        qputenv("KITCHENPRINT_LOCK_DIR", c.lockFolder.toLocal8Bit());
        EXPECT_FALSE(Main(scripted(1)));
        EXPECT_TRUE(seen.empty());
        EXPECT_TRUE(env.notifier.boxes.empty());
        EXPECT_EQ(startEnd().status, 1);
        EXPECT_TRUE(startEnd().line.contains(c.lockFolder)) << qPrintable(startEnd().line);
        EXPECT_TRUE(startEnd().line.contains(c.says)) << qPrintable(startEnd().line);
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{name + QStringLiteral(".ini")});
}

// Both folders hold an ini file with a different GCNT, so the string seen tells which one was
// read. The variable also moves the working folder and LOG, but the file name still comes from the
// program.
TEST_F(Startup, KitchenprintHomeIsTheProgramFolder) {
    const QString home = env.path(QStringLiteral("home"));
    QDir().mkpath(home);
    qputenv("KITCHENPRINT_HOME", home.toLocal8Bit());
    test::writeBytes(home + u'/' + name + QStringLiteral(".ini"), "[PARAM]\r\nGCNT=in-home\r\n");
    ini(QStringLiteral("GCNT=beside-the-executable\r\n"));
    EXPECT_TRUE(Main(scripted(1)));
    EXPECT_EQ(seen, std::vector<QString>{QStringLiteral("in-home")});
    EXPECT_EQ(gIniFile, home + u'/' + name + QStringLiteral(".ini"));
    EXPECT_EQ(QDir::currentPath(), home);
    EXPECT_TRUE(QFileInfo(home + QStringLiteral("/LOG")).isDir());
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/LOG")));
}

// A missing folder and a plain file in its place get different lines, and neither may lead to a
// connection try or a new LOG folder.
TEST_F(Startup, AProgramFolderThatCannotServeEndsWithStatus1AndOneLine) {
    ini(QStringLiteral("GCNT=x\r\n"));
    test::writeBytes(env.path(QStringLiteral("a-file")), "");
    struct Case {
        QString home;
        QString line;
    };
    const Case cases[] = {
        {env.path(QStringLiteral("missing")),
         QStringLiteral("the program folder %1 does not exist (named by KITCHENPRINT_HOME)").arg(env.path(QStringLiteral("missing")))},
        {env.path(QStringLiteral("a-file")),
         QStringLiteral("the program folder %1 is not a folder (named by KITCHENPRINT_HOME)").arg(env.path(QStringLiteral("a-file")))},
    };
    for (const Case& c : cases) {
        qputenv("KITCHENPRINT_HOME", c.home.toLocal8Bit());
        EXPECT_FALSE(Main(scripted(1)));
        EXPECT_TRUE(seen.empty());
        EXPECT_EQ(startEnd().status, 1);
        EXPECT_EQ(startEnd().line, c.line);
        EXPECT_FALSE(QFileInfo::exists(c.home + QStringLiteral("/LOG")));
    }
}

TEST_F(Startup, AProgramFolderItMayNotWriteIsNamedWithItsOwner) {
    const QString readOnly = env.path(QStringLiteral("read-only"));
    QDir().mkpath(readOnly);
    ::chmod(QFile::encodeName(env.dir()).constData(), 0755);
    ::chmod(QFile::encodeName(readOnly).constData(), 0555);
    QString problem;
    {
        // Root may write whatever the mode bits say, so the question is asked as another user. The
        // block ends that before the checks run. The outer folder got mode 0755 above so that this
        // user can reach the inner one.
        test::AsAnotherUser other;
        problem = programFolderProblem(readOnly);
    }
    EXPECT_TRUE(problem.startsWith(QStringLiteral("the program folder %1 is not writable (owner ").arg(readOnly)))
        << qPrintable(problem);
    // An empty text means that the folder can be used.
    EXPECT_EQ(programFolderProblem(env.dir()), QString());
}

TEST_F(Startup, AStopDuringTheConnectionTriesEndsWithStatus0AndNoBox) {
    ini(QStringLiteral("GCNT=x\r\n"));
    StartupSteps steps = scripted(0);
    // Becomes true once three tries are recorded, so the start must ask between tries and make no
    // fourth.
    steps.stopRequested = [this] { return seen.size() >= 3; };
    EXPECT_FALSE(Main(steps));
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(windows, 0);
    // Other boxes are allowed; a stop that was asked for must only not be shown as a failed
    // connection.
    for (const auto& box : env.notifier.boxes) EXPECT_FALSE(box.prompt.contains(QStringLiteral("連線失敗")));
    EXPECT_EQ(startEnd().status, 0);
    EXPECT_EQ(startEnd().line, QString());
}

TEST_F(Startup, AFileNamedLogEndsStartUpAsSubMain) {
    ini(QStringLiteral("GCNT=x\r\n"));
    // A file of this name keeps the folder from being made. That happens before the parameters are
    // loaded, so neither they nor the window follow.
    test::writeBytes(folder + QStringLiteral("/LOG"), "not a folder");
    EXPECT_FALSE(Main(scripted(1)));
    EXPECT_EQ(windows, 0);
    EXPECT_EQ(paramLoads, 0);
    EXPECT_TRUE(errors().contains(QStringLiteral("處理程序: (sub_Main)")));
    ASSERT_FALSE(env.notifier.boxes.empty());
    EXPECT_TRUE(env.notifier.boxes.back().prompt.contains(QStringLiteral("sub_Main")));
}

TEST_F(Startup, RealSQLiteDatabaseLoadsTheProductParameters) {
    auto db = test::PosDb::sqlite(env.dir());
    db->exec(QStringLiteral("INSERT INTO xxPARAM (ParamID, ParamValue) VALUES ('KPFontSize', '20')"));
    // Closes the helper's connection, so the gCN found below must be the one Main opened.
    gCN.reset();
    ini(QStringLiteral("GCNT=") + db->connString() + QStringLiteral("\r\n"));
    // Neither the connection nor the parameter step is replaced, so the font size of 20 has gone
    // the whole way from the ini file through the database to the global.
    StartupSteps steps;
    steps.showMainWindow = [this] { ++windows; };
    EXPECT_TRUE(Main(steps));
    EXPECT_EQ(windows, 1);
    ASSERT_TRUE(gCN);
    EXPECT_EQ(gDBType, QStringLiteral("SQLITE"));
    EXPECT_EQ(KPFontSize, 20);
}

}  // namespace
}  // namespace kp
