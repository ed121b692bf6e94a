#pragma once
// The main window with its service over a LoopWorld database: folder
// printers, recorded timed messages and program end, and a tick counter.

#include "loopworld.h"

#include "platform/spool/folderspooler.h"
#include "render/recordingkportrenderer.h"
#include "service/mainwindow.h"

#include <QMap>
#include <memory>
#include <vector>

namespace kp::test {

class LoopWindow {
public:
    explicit LoopWindow(DbKind kind = DbKind::SQLite);
    ~LoopWindow();

    // Writes section "PARAM" of the settings file.
    void ini(const QString& body);
    // A loaded window as start-up shows it. Without `realRenderer` the
    // recording renderer `tm` stands in for TicketRenderer.
    service::MainWindow& open(bool realRenderer = false);
    // Presses Start at once instead of waiting for the delayed start.
    void start();
    // Lets time pass until `n` more service ticks have run.
    void runTicks(int n);
    // Runs the Qt events a deferred request was posted to.
    void processQtEvents();
    QString logGrid() const;

    LoopWorld world;
    std::unique_ptr<spool::FolderSpooler> printers;
    render::RecordingKPortRenderer tm;
    QMap<QString, QString> printerStates;
    int printerStateCalls = 0;
    std::function<void()> duringTimedMessage;
    std::vector<QString> timedMessages;
    std::vector<int> quits;
    std::function<render::KPortRenderer&()> tmSlipOverride;
    int ticks = 0;
    std::unique_ptr<service::MainWindow> w;
};

}  // namespace kp::test
