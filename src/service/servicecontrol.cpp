#include "service/servicecontrol.h"

#include "foundation/dbconnect.h"
#include "foundation/globals.h"
#include "foundation/gridload.h"
#include "foundation/params.h"
#include "platform/db/connection.h"
#include "foundation/textlog.h"
#include "platform/core/error.h"
#include "platform/os/clock.h"
#include "platform/os/program.h"
#include "platform/spool/processspooler.h"
#include "platform/text/dates.h"
#include "platform/text/mask.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/indextab.h"
#include "platform/ui/statuspanel.h"
#include "service/businessdate.h"
#include "service/mainwindow.h"
#include "service/logrotation.h"
#include "service/printerproblems.h"
#include "service/roundrecords.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace kp::service {
namespace {

const QString kY = QStringLiteral("Y");
constexpr int kTickMs = 1000;

os::Clock& clk() { return os::clock(); }

template <typename F>
void ignoringErrors(F&& step) {
    try {
        step();
    } catch (...) {
    }
}

std::vector<PrinterPair> pairsOf(const ui::FlexGrid& grid) {
    std::vector<PrinterPair> pairs;
    for (int r = 0; r < grid.Rows(); ++r)
        pairs.push_back({grid.TextMatrix(r, 0), grid.TextMatrix(r, 1), grid.TextMatrix(r, 2)});
    return pairs;
}

}  // namespace

ServiceControl::ServiceControl(MainWindow& window, ServiceDeps deps)
    : w_(window), deps_(std::move(deps)), queue_(window.fg1->grid()) {
    w_.Timer1->onTimeout = [this] { Timer1_Timer(); };
    w_.TimerStart->onTimeout = [this] { TimerStart_Timer(); };
    QObject::connect(w_.cmdStart, &QPushButton::clicked, &w_, [this] { cmdStart_Click(); });
    QObject::connect(w_.cmdStop, &QPushButton::clicked, &w_, [this] { cmdStop_Click(); });
}

ServiceControl::~ServiceControl() {
    w_.Timer1->onTimeout = nullptr;
    w_.TimerStart->onTimeout = nullptr;
}

db::Connection& ServiceControl::connection() { return deps_.connection ? deps_.connection() : requireCN(); }

render::KPortRenderer& ServiceControl::tmSlip() {
    if (!deps_.tmSlip) throw Error(err::ObjectRequired, QStringLiteral("Object required: frmTMSlip"));
    return deps_.tmSlip();
}

QueuePoll& ServiceControl::poll() {
    if (!poll_) poll_ = std::make_unique<QueuePoll>(connection());
    return *poll_;
}

Dispatcher& ServiceControl::dispatcher() {
    if (!dispatcher_) {
        Renderers r{&tmSlip(), deps_.variants, deps_.labels};
        dispatcher_ = std::make_unique<Dispatcher>(
            connection(), r, [this](const QString& printer) { return tmSlip().IsPrinterInstalled(printer); },
            [this](const QString& type, const QString& message) { w_.WriteFGLog(type, message); }, clk());
        dispatcher_->setRecordFile(roundRecordsPath(os::programFolder()), databaseIdentity());
        dispatcher_->setWatchFile(watchListPath(os::programFolder()));
    }
    return *dispatcher_;
}

bool ServiceControl::param(const QString& id, QString& value) {
    return deps_.param ? deps_.param(id, value) : getParamValue(id, value);
}

bool ServiceControl::running() const { return w_.Timer1->interval() > 0; }

void ServiceControl::resumeTicks() {
    if (running() && !w_.busy.held()) w_.Timer1->setEnabled(true);
}

// The database a saved round record belongs to: the settings' connection
// text, its passwords masked.
QString ServiceControl::databaseIdentity() {
    return text::maskPasswords(gConnStr.isEmpty() ? connection().connectionString() : gConnStr);
}

void ServiceControl::firstPoll() {
    // What the last stop kept of rounds on paper is written before the poll
    // reads which rows are still unmarked.
    if (QFileInfo::exists(roundRecordsPath(os::programFolder()))) {
        try {
            dispatcher().restoreRecords();
        } catch (...) {
            WriteErrLog(QStringLiteral("firstPoll"));
        }
    }
    w_.fg1->setRedraw(false);
    poll().AddFG1(queue_);
    w_.fg1->setRedraw(true);
    if (!queue_.empty()) w_.fg1->setRow(1);
}

void ServiceControl::armDelayedStart() {
    w_.TimerStart->setInterval(w_.settings.standBy() ? 1000 : 30000);
    w_.TimerStart->setEnabled(true);
}

void ServiceControl::TimerStart_Timer() {
    try {
        // Work of the operator's (a printer test, a reprint) holds the
        // service: the delayed start waits for it instead of being refused.
        if (w_.busy.held()) {
            w_.TimerStart->setInterval(1000);
            return;
        }
        WriteLog(QStringLiteral("TimerStart_Timer"));
        w_.TimerStart->setInterval(0);
        w_.TimerStart->setEnabled(false);
        cmdStart_Click();
    } catch (...) {
        WriteErrLog(QStringLiteral("TimerStart_Timer"));
    }
}

void ServiceControl::cmdStart_Click() {
    std::optional<BusyGuard::Hold> hold = w_.busy.take(QStringLiteral("cmdStart_Click"));
    if (!hold) return;
    bool armed = false;
    try {
        armed = startWork();
    } catch (...) {
        const ErrorValue e = currentError();
        hold.reset();  // never held while a box waits for the operator
        ShowErrMsg(QStringLiteral("fmGaldrum_cmdStart_Click"), e);
        if (!armed && !running()) ignoringErrors([&] { showStopped(); });
    }
    minimize();
}

// Start's steps; true once the service timer runs.
bool ServiceControl::startWork() {
    if (w_.fgKPort->Editable() != ui::FlexGrid::flexEDNone) {
        DispElaMsg(*w_.elaMsg, QStringLiteral("請先按[設定完成]鈕"));
        return false;
    }
    w_.elaMsg->setCaption({});
    w_.TimerStart->setInterval(0);
    w_.TimerStart->setEnabled(false);
    w_.busy.takeStopRequest();  // only a Stop pressed from here on counts

    w_.cmdStop->show();
    for (QPushButton* b : {w_.cmdStart, w_.cmdPrintRow, w_.cmdPrintTest, w_.cmdSET, w_.cmdChangePrinter}) b->hide();
    clk().doEvents();

    // Nothing sets the layout back: it stays for the life of the process.
    if (w_.chkKPortForm->isChecked()) tmSlip().setKPortFORM(QStringLiteral("ORDER"));
    if (w_.chkHello->isChecked() && deps_.startUpTest) deps_.startUpTest();
    w_.WriteFGLog(QStringLiteral("參數設定"), QStringLiteral("HideTimeMark=") + HideTimeMark);

    ScanKPortOrder();

    bool armed = false;
    if (w_.busy.takeStopRequest()) {
        stopWork();  // a Stop pressed during the first scan
    } else {
        w_.Timer1->setInterval(kTickMs);
        w_.Timer1->setEnabled(true);
        armed = true;
    }
    w_.tabPage->setCurrTab(1);
    clk().doEvents();
    rotatePrinterLogsIfDue();
    return armed;
}

void ServiceControl::rotatePrinterLogsIfDue() {
    QString logMode;
    if (!param(QStringLiteral("LogMode"), logMode)) logMode = QStringLiteral("N");
    logMode = logMode.toUpper();
    if (!printerLogRotationDue(logMode, gOPDate)) return;
    QStringList printers;
    for (int r = 1; r < w_.fgKPort->Rows(); ++r) printers << w_.fgKPort->TextMatrix(r, 3);
    const QStringList rotated = rotatePrinterLogs(os::programFolder(), printers, gOPDate, [] { clk().doEvents(); });
    w_.fgPrinterList->setCols(1);  // one column below its heading row
    w_.fgPrinterList->setRows(1);
    for (const QString& p : rotated) w_.fgPrinterList->addRow({p});
}

void ServiceControl::cmdStop_Click() {
    // Work in flight honours the Stop when it is done: Start before it arms
    // the timer, anything else at the next tick.
    if (w_.busy.held()) {
        w_.busy.requestStop();
        return;
    }
    try {
        stopWork();
    } catch (...) {
        ShowErrMsg(QStringLiteral("fmGaldrum_cmdStop_Click"));
    }
}

void ServiceControl::stopWork() {
    w_.Timer1->setInterval(0);
    clk().doEvents();
    clk().sleepMs(1000);
    clk().doEvents();
    showStopped();
}

void ServiceControl::showStopped() {
    w_.Timer1->setInterval(0);
    w_.cmdStart->show();
    if (w_.settings.CanRePrint == kY) w_.cmdPrintRow->show();
    w_.cmdStop->hide();
    w_.cmdPrintTest->show();
    w_.cmdChangePrinter->show();
    w_.lblMode->setText(QStringLiteral("STOP"));
    w_.elaMsg->setCaption({});
}

void ServiceControl::minimize() {
    ignoringErrors([&] { w_.setWindowState(w_.windowState() | Qt::WindowMinimized); });
}

void ServiceControl::Timer1_Timer() {
    // Taken before the first event pump, so nothing pumped inside the tick
    // starts more of the service's work.
    std::optional<BusyGuard::Hold> hold = w_.busy.takeQuietly();
    if (!hold) return;
    // A Stop pressed while other work (a printer test) held the service.
    if (w_.busy.takeStopRequest()) {
        hold.reset();
        cmdStop_Click();
        return;
    }
    try {
        tickWork();
    } catch (...) {
        WriteErrLog(QStringLiteral("Timer1_Timer"));
    }
    const bool rearm = running() && !w_.busy.requestPending();
    hold.reset();
    ignoringErrors([&] {
        if (rearm) w_.Timer1->setEnabled(true);  // the next tick 1000 ms after this one ends
        tickInputBlock_.reset();
        clk().doEvents();
    });
}

void ServiceControl::tickWork() {
    w_.lblMode->setText(text::hms(clk().now().time()));
    w_.elaMsg->setCaption({});
    clk().doEvents();
    w_.Timer1->setEnabled(false);
    // The window refuses input while the tick works; disabling it instead
    // would grey and repaint every control once a second.
    tickInputBlock_.emplace(w_);

    const ServiceTick::Due due = tick_.count(w_.settings.KPCycleTime);
    if (databaseReachable(due.poll)) {
        // A printed round whose mark the database refused is marked first.
        if (dispatcher_) dispatcher_->writeUnwrittenMarks();
        if (due.poll) pollAndScan();
    }
    if (due.printerCheck && w_.settings.NoCheckPrinter != kY) checkPrinters();
}

// A lost connection is opened again once per poll, never more often; the
// failure that lost it is already recorded, so a failed try goes only to
// the text log, once per outage. Once it is back, this same poll queues and
// prints the rounds that waited.
bool ServiceControl::databaseReachable(bool tryNow) {
    db::Connection* cn = deps_.connection ? &deps_.connection() : gCN.get();
    if (!cn || !cn->lost()) return true;
    if (!tryNow) return false;
    try {
        cn->reopen();
    } catch (...) {
        if (!reconnectFailureLogged_)
            WriteLog(QStringLiteral("資料庫重新連線失敗: ") + currentError().description);
        reconnectFailureLogged_ = true;
        return false;
    }
    reconnectFailureLogged_ = false;
    WriteLog(QStringLiteral("資料庫重新連線成功"));
    return true;
}

void ServiceControl::pollAndScan() {
    DispElaMsg(*w_.elaMsg, QStringLiteral("檢查新點單資料.."), 0);
    const int remembered = queue_.empty() ? 1 : queue_.lastRow();
    clk().doEvents();
    w_.fg1->setRedraw(false);
    const bool polled = poll().AddFG1(queue_);
    w_.fg1->setRedraw(true);
    if (polled) {
        if (reloadBusinessDate([this](const QString& id, QString& v) { return param(id, v); }))
            w_.lblHead[2]->setText(gOPDate);
        if (!queue_.empty()) w_.fg1->setRow(remembered);
        clk().doEvents();
        ScanKPortOrder();
    }
    clk().doEvents();
}

void ServiceControl::checkPrinters() {
    if (!deps_.printerState) return;
    rebuildPrinterProblemFile(printerProblemFile(gOPDateYMD), pairsOf(*w_.fgPrinterDscp), deps_.printerState);
}

void ServiceControl::ScanKPortOrder() {
    w_.lblMode->setText(QStringLiteral("檢查點單.."));
    const ui::InputBlock gridInput(*w_.fg1);  // the queue refuses clicks while the scan works it
    bool found = false;
    try {
        // What the spooler learns of a queue serves the scan's every job.
        const spool::ScanScope scan(spool::spooler());
        const DispatchSettings s{w_.settings.StandByMode, w_.settings.StandByPrinter};
        found = dispatcher().ScanKPortOrder(queue_, kitchenPortsOf(w_.fgKPort->grid()), s,
                                           [this] { return w_.busy.requestPending(); });
    } catch (...) {
        WriteErrLog(QStringLiteral("ScanKPortOrder"));
    }
    ignoringErrors([&] {
        if (found) w_.fg1->setTopRow(w_.fg1->Rows() - 1);
    });
}

}  // namespace kp::service
