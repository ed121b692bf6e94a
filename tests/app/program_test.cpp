// The program as a service manager runs it: how it ends and what it tells.

#include "platform/db/support/testdatabase.h"
#include "support/testenv.h"

#include "kp_version.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <memory>
#include <gtest/gtest.h>

namespace kp {
namespace {

// A copy of the program in a folder of its own, with its own lock, settings
// store, drive root and folder printers.
class Program : public ::testing::Test {
protected:
    // Prepares the folders and the environment but does not start the program, so a test can still
    // write settings or change variables first. The exe folder must exist before the copy, because
    // QFile::copy creates no folders.
    void SetUp() override {
        exe = env.path(QStringLiteral("exe"));
        QDir().mkpath(exe);
        QDir().mkpath(env.path(QStringLiteral("printers/K1")));
        QDir().mkpath(env.path(QStringLiteral("drive_c")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(KP_KITCHENPRINT_EXE), exe + QStringLiteral("/kitchenprint")));
        // Starting from the system environment keeps what the program needs to load and run; the
        // inserts then point its lock, settings, printers and drive root into the test's own
        // folder.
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
        // A failed ASSERT can end a test while the program still runs. Killing it and waiting
        // makes sure it is gone before the fixture's members are destroyed.
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished();
        }
    }
    void start() { p.start(exe + QStringLiteral("/kitchenprint"), {}); }
    // Reading drains the buffer, so a second call returns just what arrived since. Tests that
    // check the text several times keep the result in a variable.
    QString standardError() { return QString::fromUtf8(p.readAllStandardError()); }
    // Takes effect at the next start; a program already running keeps the environment it was
    // started with.
    void setEnv(const QString& name, const QString& value) {
        QProcessEnvironment e = p.processEnvironment();
        e.insert(name, value);
        p.setProcessEnvironment(e);
    }
    // Settings that reach a fresh SQLite database in `folder`.
    void settingsWithDatabase(const QString& folder) {
        // The database object is kept in the fixture, so it lives on after this call while the
        // program uses the database.
        db = std::make_unique<test::TestDatabase>(test::DbKind::SQLite, env.dir());
        test::writeBytes(folder + QStringLiteral("/kitchenprint.ini"),
                         QStringLiteral("[PARAM]\r\nGCNT=%1\r\n").arg(db->connString()).toUtf8());
    }
    // Waits while the program runs; true once the file is there.
    bool waitFor(QProcess& process, const QString& file) {
        // Up to 600 rounds of at most 100 ms give the program about 60 seconds. Waiting on the
        // process instead of sleeping also lets QProcess notice its end, which stops the loop
        // early.
        for (int i = 0; i < 600 && !QFile::exists(file) && process.state() != QProcess::NotRunning; ++i)
            process.waitForFinished(100);
        // The file is looked for once more, so one written just before the program ended still
        // counts.
        return QFile::exists(file);
    }
    // Stopped as a service manager stops it: status 0, no line of its own
    // (Qt's offscreen platform may add notes of its own).
    void expectStoppedCleanly() {
        p.terminate();  // SIGTERM
        // An ASSERT in a helper leaves the helper and not the test, so the caller's later checks
        // still run after a failure here.
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0);
        const QString err = standardError();
        EXPECT_FALSE(err.contains(QStringLiteral("kitchenprint:"))) << qPrintable(err);
    }

    // Members are destroyed in reverse order: the database and the process go first, and the
    // environment whose folder they use goes last.
    test::TestEnv env;
    QString exe;
    QProcess p;
    std::unique_ptr<test::TestDatabase> db;
};

// SetUp writes no settings file, so starting at once is all this case needs.
TEST_F(Program, AStartWithoutSettingsEndsWithStatus1AndOneLine) {
    start();
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 1);
    const QString err = standardError();
    // Counting line ends proves that the message is one complete line and that nothing else was
    // written to standard error.
    EXPECT_EQ(err.count(u'\n'), 1) << qPrintable(err);
    EXPECT_TRUE(err.startsWith(QStringLiteral("kitchenprint: 連線失敗!"))) << qPrintable(err);
    EXPECT_TRUE(err.contains(QStringLiteral("the settings file does not exist"))) << qPrintable(err);
}

TEST_F(Program, ADisplayThatCannotBeOpenedEndsWithOneLine) {
    QProcessEnvironment e = p.processEnvironment();
    // Overrides the offscreen platform from SetUp, so the program really has to open an X display;
    // the test relies on no server answering at :97.
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    e.insert(QStringLiteral("DISPLAY"), QStringLiteral(":97"));
    e.remove(QStringLiteral("WAYLAND_DISPLAY"));
    p.setProcessEnvironment(e);
    start();
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    // Any status other than 0 will do here, unlike the missing settings, where 1 is required.
    EXPECT_NE(p.exitCode(), 0);
    const QString err = standardError();
    EXPECT_EQ(err.count(u'\n'), 1) << qPrintable(err);
    EXPECT_TRUE(err.startsWith(QStringLiteral("kitchenprint: cannot open the display"))) << qPrintable(err);
}

TEST_F(Program, SigtermEndsARunningServiceWithStatus0AndTheExitFiles) {
    settingsWithDatabase(exe);
    start();
    // The window is up once it has listed the installed printers.
    ASSERT_TRUE(waitFor(p, exe + QStringLiteral("/ServerPrinter.txt"))) << qPrintable(standardError());
    expectStoppedCleanly();
    const QDir logs(exe + QStringLiteral("/LOG"));
    // The folder is listed after the program has ended. Exactly one file must match each pattern,
    // so a missing log fails the test just as a second one does.
    EXPECT_EQ(logs.entryList({QStringLiteral("GDL*.TXT")}, QDir::Files).size(), 1);
    EXPECT_EQ(logs.entryList({QStringLiteral("L2*.TXT")}, QDir::Files).size(), 1);
}

TEST_F(Program, SigtermDuringTheConnectionTriesEndsWithStatus0) {
    // A database file that does not exist: every try fails and is recorded.
    test::writeBytes(exe + QStringLiteral("/kitchenprint.ini"),
                     QStringLiteral("[PARAM]\r\nGCNT=Driver={SQLite3 ODBC Driver};Database=%1\r\n")
                         .arg(env.path(QStringLiteral("none.db")))
                         .toUtf8());
    start();
    // The error file shows that at least one try has failed, so the signal arrives after the tries
    // have begun and not during the early start.
    ASSERT_TRUE(waitFor(p, exe + QStringLiteral("/kitchenprint.ERR"))) << qPrintable(standardError());
    expectStoppedCleanly();
}

TEST_F(Program, KitchenprintHomeHoldsEveryFileTheProgramWrites) {
    const QString home = env.path(QStringLiteral("home"));
    QDir().mkpath(home);
    setEnv(QStringLiteral("KITCHENPRINT_HOME"), home);
    // The settings go to the home folder and not beside the program, so a running service also
    // shows that they were read from there.
    settingsWithDatabase(home);
    start();
    ASSERT_TRUE(waitFor(p, home + QStringLiteral("/ServerPrinter.txt"))) << qPrintable(standardError());
    expectStoppedCleanly();
    EXPECT_EQ(QDir(home + QStringLiteral("/LOG")).entryList({QStringLiteral("L2*.TXT")}, QDir::Files).size(), 1);
    // The copied program must still be the sole entry of its folder; a log, list or settings file
    // written beside it would make the lists differ.
    EXPECT_EQ(QDir(exe).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{QStringLiteral("kitchenprint")});
}

TEST_F(Program, AMissingProgramFolderEndsWithStatus1AndOneLineNamingIt) {
    // The path is named but not created, which is the condition under test.
    const QString missing = env.path(QStringLiteral("missing"));
    setEnv(QStringLiteral("KITCHENPRINT_HOME"), missing);
    start();
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 1);
    // The whole output is compared, line end included, so any extra note on standard error fails
    // the test.
    EXPECT_EQ(standardError(),
              QStringLiteral("kitchenprint: the program folder %1 does not exist (named by KITCHENPRINT_HOME)\n").arg(missing));
}

TEST_F(Program, ASecondCopySaysWhyAndEndsWithStatus75) {
    settingsWithDatabase(exe);
    start();
    // The second copy starts after the first has written its printer list, so it is clear which of
    // the two holds the lock.
    ASSERT_TRUE(waitFor(p, exe + QStringLiteral("/ServerPrinter.txt"))) << qPrintable(standardError());
    QProcess second;
    // Sharing the environment gives the second copy the same lock folder; with a folder of its own
    // it would not meet the first.
    second.setProcessEnvironment(p.processEnvironment());
    second.setWorkingDirectory(exe);
    second.start(exe + QStringLiteral("/kitchenprint"), {});
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 75);  // "try again later": a service manager retries it
    EXPECT_EQ(QString::fromUtf8(second.readAllStandardError()),
              QStringLiteral("kitchenprint: another copy runs (process %1); lock %2/kitchenprint.lock\n")
                  .arg(p.processId())
                  .arg(env.dir()));
    // The first copy must have survived the refused start and still end normally on the signal.
    expectStoppedCleanly();
}

// The arguments are answered without a display and start nothing (no lock,
// no file in the data folder): --help and --version and their short forms
// answer on standard output; any other argument, Qt's own among them, ends
// with the usage on standard error and status 2.
TEST_F(Program, ArgumentsAreAnsweredWithoutStartingTheService) {
    const QString home = env.path(QStringLiteral("home"));
    QDir().mkpath(home);
    QProcessEnvironment e = p.processEnvironment();
    // Without these variables the program has neither the offscreen platform nor a display to fall
    // back on, so an answer shows that none was needed.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) e.remove(QString::fromLatin1(name));
    e.insert(QStringLiteral("KITCHENPRINT_HOME"), home);
    p.setProcessEnvironment(e);
    // Working settings are supplied on purpose: a missing file cannot be what keeps the service
    // from starting. They are written before the folder is listed, so the INI file belongs to the
    // expected state.
    settingsWithDatabase(home);
    const QStringList before = QDir(home).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    const QString version = QStringLiteral("kitchenprint %1\n").arg(QStringLiteral(KP_VERSION_TEXT));
    const QString usage = QStringLiteral("Usage: kitchenprint [-h | --help | -V | --version]\n");
    const auto refused = [&](const QString& arg) {
        return QStringLiteral("kitchenprint: unknown argument \"%1\"\n").arg(arg) + usage;
    };
    // The refused cases name the first unknown argument and not its value: "-platform offscreen"
    // complains about "-platform". A known argument does not hide an unknown one, so "--help -x"
    // ends with status 2 and names "-x".
    const struct {
        QStringList args;
        int status;
        QString out;  // how standard output begins ("": it is empty)
        QString err;  // how standard error begins ("": it is empty)
    } cases[] = {
        {{"--version"}, 0, version, {}},
        {{"-V"}, 0, version, {}},
        {{"--help"}, 0, usage, {}},
        {{"-h"}, 0, usage, {}},
        {{"--bogus"}, 2, {}, refused("--bogus")},
        {{"-platform", "offscreen"}, 2, {}, refused("-platform")},
        {{"-display", ":0"}, 2, {}, refused("-display")},
        {{"pos"}, 2, {}, refused("pos")},
        {{"--help", "-x"}, 2, {}, refused("-x")},
    };
    // One QProcess serves all cases in turn, which works because each run is waited for before the
    // next start. The trace adds the arguments to a failure message, since the checks are the same
    // for every case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        p.start(exe + QStringLiteral("/kitchenprint"), c.args);
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        const QString err = standardError();
        EXPECT_EQ(p.exitCode(), c.status) << qPrintable(err);
        // Expected text needs to match just the beginning, so help may print more after the usage
        // line, but a stream expected to be empty must be entirely empty.
        EXPECT_TRUE(c.out.isEmpty() ? out.isEmpty() : out.startsWith(c.out)) << qPrintable(out);
        EXPECT_TRUE(c.err.isEmpty() ? err.isEmpty() : err.startsWith(c.err)) << qPrintable(err);
        EXPECT_FALSE(QFile::exists(env.path(QStringLiteral("kitchenprint.lock"))));
        EXPECT_EQ(QDir(home).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), before);
    }
}

TEST_F(Program, ALockThatCannotBeUsedEndsWithStatus1AndOneLine) {
    QDir().mkpath(env.path(QStringLiteral("kitchenprint.lock")));  // a folder planted where the lock belongs
    start();
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 1);
    const QString err = standardError();
    EXPECT_EQ(err.count(u'\n'), 1) << qPrintable(err);
    // The check stops at "is a folder", so the rest of the line may be reworded; the count above
    // still holds it to one line.
    EXPECT_TRUE(err.startsWith(QStringLiteral("kitchenprint: the lock %1/kitchenprint.lock is a folder").arg(env.dir())))
        << qPrintable(err);
}

}  // namespace
}  // namespace kp
