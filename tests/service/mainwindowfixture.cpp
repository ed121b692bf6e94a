/*
 * Sets up what a main window test runs on: a program folder with its settings file, the global
 * paths into it, a SQLite database and a folder-backed spooler. SetUp fills the globals before it
 * calls ini(), which writes to whatever gIniFile names. openWindow builds a window whose hooks
 * record messages and quit codes in the fixture, so the window must not outlive it.
 */
#include "mainwindowfixture.h"

#include "platform/os/program.h"
#include "platform/spool/processspooler.h"
#include "platform/text/cp950.h"

#include <QDir>

namespace kp::service {

void MainWindowTest::SetUp() {
    programFolder = env.path(QStringLiteral("exe"));
    QDir().mkpath(programFolder + QStringLiteral("/LOG"));
    os::setProgramPathForTesting(programFolder + QStringLiteral("/kitchenprint"));
    QDir::setCurrent(programFolder);
    gIniFile = programFolder + QStringLiteral("/kitchenprint.ini");
    gLogFile = programFolder + QStringLiteral("/kitchenprint.LOG");
    gErrFile = programFolder + QStringLiteral("/kitchenprint.ERR");
    gUserID = QStringLiteral("op01");
    ini(QString());
    db = test::PosDb::sqlite(env.dir());
    printers = std::make_unique<spool::FolderSpooler>(env.path(QStringLiteral("printers")));
    spool::setSpooler(printers.get());
}

void MainWindowTest::TearDown() {
    // SetUp handed out a bare pointer to a member, so it is withdrawn before the members are
    // destroyed.
    spool::setSpooler(nullptr);
    os::setProgramPathForTesting({});
}

void MainWindowTest::ini(const QString& body) {
    test::writeBytes(gIniFile, text::toAnsi(QStringLiteral("[PARAM]\r\n") + body));
}

void MainWindowTest::kitchenPort(const QString& port, const QString& type, const QString& printer) {
    db->exec(QStringLiteral("INSERT INTO KPORT (KPort, KPortType, KPortName, PrintList, PrintItem) VALUES (?, ?, ?, 'Y', 'N')"),
             {port, type, printer});
}

std::unique_ptr<MainWindow> MainWindowTest::openWindow(bool trayAvailable) {
    MainWindowHooks hooks;
    auto fake = std::make_unique<FakeTray>(trayAvailable);
    // Taken before the move empties fake; the hooks own the tray from here on, and this pointer
    // does not keep it alive.
    tray = fake.get();
    hooks.tray = std::move(fake);
    hooks.timedMessage = [this](const QString& message, int seconds) {
        timedMessages.emplace_back(message, seconds);
        // Runs after the message is recorded, so the test's own step already finds it in the list.
        if (duringTimedMessage) duringTimedMessage();
    };
    hooks.quit = [this](int code) { quits.push_back(code); };
    hooks.printerReport = printerReport;
    auto w = std::make_unique<MainWindow>(std::move(hooks));
    w->Form_Load();
    w->showLoaded();
    return w;
}

QString MainWindowTest::log() const { return text::fromAnsi(test::readBytes(gLogFile)); }

}  // namespace kp::service
