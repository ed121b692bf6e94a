/*
 * Runs the real main window against a test database, with its outside effects replaced by hooks
 * that record them. The constructor prepares settings and printers, `open` builds and loads the
 * window, `start` presses the button and `runTicks` moves the test clock. `open` must therefore
 * come before every call that touches the window.
 */
#include "loopwindow.h"

#include "foundation/globals.h"
#include "platform/spool/processspooler.h"
#include "platform/text/cp950.h"
#include "platform/ui/flexgrid.h"
#include "service/servicecontrol.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QDir>

namespace kp::test {

namespace {

class NoTray final : public service::TrayIcon {
public:
    bool available() const override { return false; }
    void add(const QIcon&, const QString&) override {}
    void remove() override {}
    bool shown() const override { return false; }
};

}  // namespace

// The world is built first because it sets `gIniFile`, which `ini` writes to.
LoopWindow::LoopWindow(DbKind kind) : world(kind) {
    QDir::setCurrent(world.programFolder);
    ini(QString());
    const QString root = world.env.path(QStringLiteral("printers"));
    for (const char* p : {"K1", "K2", "CPrinter"}) QDir().mkpath(root + u'/' + QLatin1String(p));
    printers = std::make_unique<spool::FolderSpooler>(root);
    spool::setSpooler(printers.get());
}

// The window goes first, while the spooler it may still use is registered; the global pointer is
// cleared before `printers` is freed.
LoopWindow::~LoopWindow() {
    w.reset();
    spool::setSpooler(nullptr);
}

void LoopWindow::ini(const QString& body) {
    writeBytes(gIniFile, text::toAnsi(QStringLiteral("[PARAM]\r\n") + body));
}

service::MainWindow& LoopWindow::open(bool realRenderer) {
    service::MainWindowHooks hooks;
    hooks.tray = std::make_unique<NoTray>();
    hooks.timedMessage = [this](const QString& message, int) {
        timedMessages.push_back(message);
        if (duringTimedMessage) duringTimedMessage();
    };
    hooks.quit = [this](int code) { quits.push_back(code); };
    hooks.installedPrinters = [this] { return printers->printers(); };
    if (!realRenderer) hooks.service.tmSlip = [this]() -> render::KPortRenderer& { return tm; };
    // Assigned last, so an override wins over both the recording and the real renderer.
    if (tmSlipOverride) hooks.service.tmSlip = tmSlipOverride;
    hooks.service.printerState = [this](const QString& printer) {
        ++printerStateCalls;
        return printerStates.value(printer);
    };
    w = std::make_unique<service::MainWindow>(std::move(hooks));
    auto tick = std::move(w->Timer1->onTimeout);
    // Wraps the window's own handler before loading, so ticks are counted from the start and the
    // original work still runs.
    w->Timer1->onTimeout = [this, tick] {
        ++ticks;
        tick();
    };
    w->Form_Load();
    w->showLoaded();
    return *w;
}

void LoopWindow::start() {
    w->TimerStart->setInterval(0);
    w->cmdStart->click();
}

void LoopWindow::runTicks(int n) {
    const int target = ticks + n;
    // The guard ends a wait on a stopped timer: for n = 3 it gives up after 3000 steps of 100,
    // without reporting it.
    for (int guard = 0; ticks < target && guard < 1000 * n; ++guard) world.env.clock.advance(100);
}

void LoopWindow::processQtEvents() { QCoreApplication::processEvents(); }

QString LoopWindow::logGrid() const {
    QStringList rows;
    for (int r = 1; r < w->fgLog->Rows(); ++r) rows << w->fgLog->TextMatrix(r, 1) + u'|' + w->fgLog->TextMatrix(r, 2);
    return rows.join(u'\n');
}

}  // namespace kp::test
