#pragma once
// Service control: the delayed start, Start, Stop and the one-second
// service tick of the main window, with the queue poll and the dispatcher
// they drive. It works on the window's controls and timers; the window owns
// it and forwards nothing: the buttons and timers are connected here.

#include "platform/ui/inputblock.h"
#include "service/dispatcher.h"
#include "service/queuepoll.h"
#include "service/renderers.h"
#include "service/servicetick.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace kp::db {
class Connection;
}

namespace kp::service {

class MainWindow;

// What the service takes from outside the window.
struct ServiceDeps {
    // The POS database connection (gCN when left empty).
    std::function<db::Connection&()> connection;
    // The ticket renderer, created on its first use.
    std::function<render::KPortRenderer&()> tmSlip;
    // The ticket variants (each entry empty until built).
    render::VariantTickets variants;
    // The label renderer, created on its first use.
    LabelRunSource labels;
    // QueryPrinterState of the printer-status queries ("" when fine).
    std::function<QString(const QString& printer)> printerState;
    // getParamValue.
    std::function<bool(const QString& id, QString& value)> param;
    // The start-up test slips (cmdPrintTest_Click); Start skips them while
    // this is empty.
    std::function<void()> startUpTest;
};

class ServiceControl {
public:
    ServiceControl(MainWindow& window, ServiceDeps deps);
    ~ServiceControl();

    // The window's set-up: the first poll (the open groups of every round are
    // queued again) and the delayed start, 30 s or 1 s in stand-by mode.
    void firstPoll();
    void armDelayedStart();

    void TimerStart_Timer();
    void cmdStart_Click();
    void cmdStop_Click();
    void Timer1_Timer();
    // One scan of the dispatcher with its marks on the window.
    void ScanKPortOrder();

    // The service runs while the service timer has an interval.
    bool running() const;
    // Lets the stopped tick timer run again once the work in flight is done
    // (after an exit request that the operator did not confirm).
    void resumeTicks();

    QueuePoll& poll();
    // The writer of the ticket marks, shared by the dispatcher and the
    // reprint.
    MarkWriter& marks() { return dispatcher().marks(); }
    OrderQueue& queue() { return queue_; }
    const ServiceTick& tick() const { return tick_; }

private:
    db::Connection& connection();
    render::KPortRenderer& tmSlip();
    Dispatcher& dispatcher();
    QString databaseIdentity();
    bool param(const QString& id, QString& value);
    bool databaseReachable(bool tryNow);
    bool startWork();
    void tickWork();
    void pollAndScan();
    void checkPrinters();
    void rotatePrinterLogsIfDue();
    void showStopped();
    void stopWork();
    void minimize();

    MainWindow& w_;
    ServiceDeps deps_;
    OrderQueue queue_;
    std::unique_ptr<QueuePoll> poll_;
    ServiceTick tick_;
    std::unique_ptr<Dispatcher> dispatcher_;
    // A failed reconnection has been written to the text log since the
    // connection was lost.
    bool reconnectFailureLogged_ = false;
    std::optional<ui::InputBlock> tickInputBlock_;
};

}  // namespace kp::service
