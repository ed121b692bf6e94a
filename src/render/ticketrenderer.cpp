/*
 * Runs the print jobs of the renderer one at a time on a single print control, vsp_. An entry
 * point takes the busy_ hold, makes sure the settings are loaded, and hands the drawing to a
 * ticket, strip or check object that works on this renderer's rows_, job_ and settings_. The order
 * ticket may pass its job on to ESCKPort once, which escHandOff_ permits. Work that pumps events,
 * such as message boxes and the check preview, is kept outside the hold where possible, so that a
 * job started meanwhile is not refused.
 */
#include "render/ticketrenderer.h"

#include "foundation/globals.h"
#include "foundation/textlog.h"
#include "platform/core/error.h"
#include "platform/core/notifier.h"
#include "platform/os/clock.h"
#include "platform/os/program.h"
#include "platform/text/numbers.h"
#include "render/checks/checklists.h"
#include "render/checks/checkpreview.h"
#include "render/checks/customercheck.h"
#include "render/checks/portiontags.h"
#include "render/checks/tablechangenotice.h"
#include "render/jobhold.h"
#include "render/printconventions.h"
#include "render/testslips.h"
#include "render/ticket/orderticket.h"
#include "render/variants/escstrip.h"
#include "render/variants/escticket.h"
#include "render/variants/kdsstrip.h"
#include "render/variants/list58ticket.h"
#include "render/variants/listitemticket.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace kp::render {

TicketRenderer::TicketRenderer() = default;

TicketRenderer::TicketRenderer(spool::Spooler& spooler, printdoc::PrinterProfiles profiles)
    : vsp_(spooler, std::move(profiles)) {}

TicketRenderer::~TicketRenderer() = default;

// Reads the settings once, on first use; the entry points call it freely because later calls
// return at once. The flag is set before the work, so a call that comes back here during loading
// does not start a second load.
void TicketRenderer::Load() {
    if (loaded_) return;
    loaded_ = true;
    SettingSources src = processSettingSources();
    src.CustApp = CustApp;
    src.CustName = CustName;
    // The loader receives the print defaults as a callback, which leaves it to the loader when in
    // the load they are applied.
    src.applyPrintDefaults = [this] { applyPrintDefaults(); };
    LoadedSettings loaded = loadTicketSettings(src);
    settings_ = std::move(loaded.settings);
    tableLabel_ = settings_.KPortTableLabel;
    // An empty stored form means no choice was made, so form_ keeps the value it had.
    if (!loaded.KPortFORM.isEmpty()) form_ = loaded.KPortFORM;
}

void TicketRenderer::applyPrintDefaults() {
    vsp_.setOrientation(0);
    vsp_.setTableBorder(10);
    vsp_.setMarginLeft(0);
    vsp_.setMarginRight(0);
    vsp_.setMarginTop(0);
    vsp_.setMarginBottom(0);
    vsp_.setFontName(QStringLiteral("Arial"));
    vsp_.setPreview(false);
}

QString TicketRenderer::KPortFORM() {
    Load();
    return form_;
}

// Loading comes first: otherwise the first Load after this call could replace the given form with
// the stored one.
void TicketRenderer::setKPortFORM(const QString& form) {
    Load();
    form_ = form;
}

// Compares whole names with case, so "Kitchen" does not match "KITCHEN". An error while listing
// the devices is shown and then counts as not installed.
bool TicketRenderer::IsPrinterInstalled(const QString& pvPrinter) {
    Load();
    try {
        const int n = vsp_.NDevices();
        for (int i = 0; i < n; ++i)
            if (vsp_.Devices(i) == pvPrinter) return true;
    } catch (...) {
        ShowErrMsg(QStringLiteral("IsPrinterInstalled"));
    }
    return false;
}

// Prints the order ticket under the hold, starting from empty rows and a fresh job. A refused call
// returns before the Release object exists, so it leaves the running job's flags as they are.
bool TicketRenderer::PrintKPort(const QString& pvOrderPID, const QString& pvOrderTime, const QString& pvKPort,
                                const QString& pvPrinter, const QString& pvPrintList, const QString& pvPrintItem,
                                bool pvPreview, const std::optional<QString>& pvNoSort) {
    // One print control and one set of job values: a call that arrives
    // through event pumping while a job runs must not touch either.
    if (busy_) {
        WriteErrLog(QStringLiteral("PrintKPort"),
                    ErrorValue{err::InvalidCall, QStringLiteral("A ticket job is already running; the nested job for "
                                                                "order %1 port %2 was refused")
                                                     .arg(pvOrderPID, pvKPort)});
        return false;
    }
    busy_ = true;
    // Clears both flags on every way out, exceptions included. Dropping escHandOff_ as well keeps
    // a permission that was not used from outliving this job.
    struct Release {
        bool& flag;
        bool& handOff;
        ~Release() { flag = handOff = false; }
    } release{busy_, escHandOff_};

    const RoundCall round(*this);
    Load();
    rows_ = {};
    job_ = TicketJob{};
    // Must follow Load, since it reads settings_, and come before ticket.print(), during which the
    // hand-off to ESCKPort takes place.
    escHandOff_ = settings_.KPPrintESC == QStringLiteral("Y");
    OrderTicket ticket(*this, {pvOrderPID, pvOrderTime, pvKPort, pvPrinter, pvPrintList, pvPrintItem, pvPreview, pvNoSort});
    return ticket.print();
}

// Three cases: with no job running it takes the hold itself; inside an order ticket that permits
// the hand-off it joins that job; otherwise it is refused. Joining means the outer job's hold,
// rows and values stay in force.
bool TicketRenderer::ESCKPort(const QString& pvOrderPID, const QString& pvOrderTime, const QString& pvKPort,
                              const QString& pvPrinter, const QString& pvPrintList, const QString& pvPrintItem, bool) {
    // The order ticket's hand-off runs inside the order ticket's hold, once;
    // any other call while a job runs arrived through event pumping.
    const bool handOff = busy_ && escHandOff_;
    if (busy_ && !handOff) {
        WriteErrLog(QStringLiteral("ESCKPort"),
                    ErrorValue{err::InvalidCall, QStringLiteral("A ticket job is already running; the nested job for "
                                                                "order %1 port %2 was refused")
                                                     .arg(pvOrderPID, pvKPort)});
        return false;
    }
    // The permission is spent before any printing, so a second nested call during this ticket is
    // refused.
    escHandOff_ = false;
    const bool ownHold = !busy_;
    busy_ = true;
    // Only the call that took the hold gives it up. After a hand-off the order ticket is still
    // running, and clearing busy_ here would let another job in on the same print control.
    struct Release {
        bool& flag;
        bool own;
        ~Release() {
            if (own) flag = false;
        }
    } release{busy_, ownHold};

    // Made only for a call with its own hold, as PrintKPort already keeps one for a hand-off.
    // Declared after release, it is destroyed first, while busy_ is still set.
    std::optional<RoundCall> round;
    if (ownHold) round.emplace(*this);
    Load();
    // A hand-off must keep rows_ and job_, which belong to the order ticket in progress; clearing
    // them would lose what its set-up read.
    if (ownHold) {
        rows_ = {};
        job_ = TicketJob{};
    }
    EscTicket ticket(*this, {pvOrderPID, pvOrderTime, pvKPort, pvPrinter, pvPrintList, pvPrintItem});
    return ticket.print();
}

// Takes no hold and resets nothing, so the strip works with whatever job_ holds at the time of the
// call. The unnamed parameters are ignored.
bool TicketRenderer::ESCKPortItem(const StripRow& row, bool dishReturned, const QString& pvPrintSNo, int,
                                  const QString&, const QString& pvKPName) {
    Load();
    return EscStrip(*this, pvPrintSNo, pvKPName).print(row, dishReturned);
}

// Common frame for the jobs without a hand-off: if the hold is not obtained, job is never called
// and the result is false. The hold lives until job has returned, so job must not call another
// method that goes through here.
template <typename Job>
bool TicketRenderer::exclusive(const QString& procName, const QString& subject, Job&& job) {
    const JobHold hold(busy_, procName, QStringLiteral("ticket"), subject);
    if (!hold.held()) return false;
    Load();
    return job();
}

bool TicketRenderer::PrintListItem(const QString& pvOrderPID, const QString& pvOrderTime, const QString& pvKPort,
                                   const QString& pvPrinter, const QString& pvPrintList, const QString&,
                                   bool pvPreview) {
    return exclusive(QStringLiteral("PrintListItem"), QStringLiteral("order %1 port %2").arg(pvOrderPID, pvKPort), [&] {
        // Created inside the job, so a refused call never makes one.
        const RoundCall round(*this);
        return ListItemTicket(*this, {pvOrderPID, pvOrderTime, pvKPort, pvPrinter, pvPrintList, pvPreview}).print();
    });
}

bool TicketRenderer::PrintList58(const QString& pvOrderPID, const QString& pvOrderTime, const QString& pvKPort,
                                 const QString& pvPrinter, const QString&, const QString&, bool pvPreview) {
    return exclusive(QStringLiteral("PrintList58"), QStringLiteral("order %1 port %2").arg(pvOrderPID, pvKPort), [&] {
        const RoundCall round(*this);
        // Cleared only once the hold is obtained; doing it earlier would wipe the values of a job
        // in progress.
        rows_ = {};
        job_ = TicketJob{};
        return List58Ticket(*this, {pvOrderPID, pvOrderTime, pvKPort, pvPrinter, pvPreview}).print();
    });
}

// The window keys are worked out before the hold is asked for, as they use only the arguments.
// When the call is refused, pvKSMark keeps the caller's value, because only the strip receives it.
bool TicketRenderer::PrintKDSitem(const QString& pvItemName, const QVariant& pvBeginRNo, const QVariant& pvEndRNo,
                                  const QString& pvKPort, const QString& pvPrinter, const QString&, const QString&,
                                  QString& pvKSMark) {
    // Row numbers are whole: a fractional bound keeps the rows inside it;
    // an absurd one is held to a range every row number lies in.
    const auto bound = [](const QVariant& v, double (*whole)(double)) {
        // Rounding inward turns the bounds 12.3 and 15.8 into 13 and 15. The clamp has to precede
        // the cast, since converting a double outside the range of qint64 is undefined.
        return static_cast<qint64>(std::clamp(whole(text::toNumber(v.toString())), -1e15, 1e15));
    };
    const KdsWindowKeys keys{pvItemName, bound(pvBeginRNo, std::ceil), bound(pvEndRNo, std::floor), pvKPort};
    return exclusive(QStringLiteral("PrintKDSitem"), QStringLiteral("item %1 port %2").arg(pvItemName, pvKPort),
                     [&] { return KdsStrip(*this, keys, pvPrinter).print(pvKSMark); });
}

namespace {
// Stands in when the caller gives no quantity; an explicit 0 is passed on as 0.
constexpr int kSampleQty = 101;

// Runs `draw`; on failure abandons the open document and writes the error
// record under `procName` (no box). False after a failure.
bool runQuietly(printdoc::PrintControl& vsp, const QString& procName, const std::function<void()>& draw) {
    try {
        draw();
        return true;
    } catch (...) {
        // The error is taken before the document is abandoned, so the record describes the failed
        // drawing and not the clean-up.
        const ErrorValue error = currentError();
        abandonDocument(vsp);
        WriteErrLog(procName, error);
        return false;
    }
}
}  // namespace

bool TicketRenderer::TestPrintWin7(const QString& pvKPortDevice, std::optional<int> pvQty) {
    const QString proc = QStringLiteral("TestPrintWin7");
    return exclusive(proc, QStringLiteral("printer test on %1").arg(pvKPortDevice), [&] {
        return runTestSlip(vsp_, proc, [&] {
            drawReceiptSampleWin7(vsp_, pvKPortDevice, pvQty.value_or(kSampleQty));
            return true;
        });
    });
}

bool TicketRenderer::TestPrint(const QString& pvKPortDevice, std::optional<int> pvQty) {
    const QString proc = QStringLiteral("TestPrint");
    return exclusive(proc, QStringLiteral("printer test on %1").arg(pvKPortDevice), [&] {
        return runTestSlip(vsp_, proc, [&] {
            drawReceiptSample(vsp_, pvKPortDevice, pvQty.value_or(kSampleQty));
            return true;
        });
    });
}

bool TicketRenderer::Test_L90P35(const QString& pvKPortDevice) {
    const QString proc = QStringLiteral("Test_L90P35");
    return exclusive(proc, QStringLiteral("printer test on %1").arg(pvKPortDevice), [&] {
        return runTestSlip(vsp_, proc, [&] {
            // Checked before anything is drawn; a missing device gives a message box and a false
            // result.
            if (!installedExactly(vsp_, pvKPortDevice)) {
                MsgBox(pvKPortDevice + QStringLiteral("未安裝"), mb::OKOnly, os::programTitle());
                return false;
            }
            drawLabelSample(vsp_, pvKPortDevice);
            return true;
        });
    });
}

// Frame for the check lists, which collect their message boxes while printing. Events are pumped
// before the hold is taken, so a job they set off can finish first, and the boxes are shown after
// it is released, so a job started while one is open is not refused. The CheckLists object lives
// only as long as the job call.
template <typename Job>
bool TicketRenderer::checkList(const QString& procName, const QString& subject, Job&& job) {
    Load();
    os::clock().doEvents();
    DeferredBoxes boxes;
    const bool printed = exclusive(procName, subject, [&] {
        CheckLists lists(*this, boxes);
        return job(lists);
    });
    boxes.showAll();
    return printed;
}

bool TicketRenderer::Print_KList(const QString& pvOrderPID, const QString& pvOrderTime,
                                 const std::optional<QString>& pvKPortPrinter) {
    return checkList(QStringLiteral("Print_KList"), QStringLiteral("check list of order ") + pvOrderPID,
                     [&](CheckLists& l) { return l.Print_KList(pvOrderPID, pvOrderTime, pvKPortPrinter); });
}

bool TicketRenderer::Print_KListENG(const QString& pvOrderPID, const QString& pvOrderTime, const QString& pvKPortPrinter) {
    return checkList(QStringLiteral("frmTMSlip_Print_KListENG"), QStringLiteral("check list of order ") + pvOrderPID,
                     [&](CheckLists& l) { return l.Print_KListENG(pvOrderPID, pvOrderTime, pvKPortPrinter); });
}

bool TicketRenderer::Print_KList_WK(const QString& pvOrderPID, const QString& pvOrderTime,
                                    const std::optional<QString>& pvKPortPrinter) {
    return checkList(QStringLiteral("Print_KList_WK"), QStringLiteral("check list of order ") + pvOrderPID,
                     [&](CheckLists& l) { return l.Print_KList_WK(pvOrderPID, pvOrderTime, pvKPortPrinter); });
}

bool TicketRenderer::Print_KList2(const QString& pvOrderPID, const QString& pvOrderTime, const QString& pvKPortPrinter,
                                  const QString& pvListKPType) {
    return checkList(QStringLiteral("Print_KList2"), QStringLiteral("check list of order ") + pvOrderPID,
                     [&](CheckLists& l) {
                         return l.Print_KList2(pvOrderPID, pvOrderTime, pvKPortPrinter, pvListKPType);
                     });
}

// Success is carried by drawn, not by the result of exclusive: it stays null when the call is
// refused, when the check does not print or when there is no snapshot. The boxes are shown in each
// of these cases.
bool TicketRenderer::PrintCheck(const QString& pvCPrinter, const QString& pvCheckNo, bool pvPreview) {
    Load();
    const QString chosenBefore = vsp_.Device();
    DeferredBoxes boxes;
    std::shared_ptr<const printdoc::Document> drawn;
    exclusive(QStringLiteral("frmTMSlip_PrintCheck"), QStringLiteral("customer check ") + pvCheckNo, [&] {
        // The snapshot is taken under the hold, and the shared pointer keeps it for the preview,
        // which opens after the hold is gone and vsp_ may serve another job.
        if (CustomerCheck(*this, boxes, {pvCPrinter, pvCheckNo, pvPreview}).print()) drawn = vsp_.snapshot();
        return drawn != nullptr;
    });
    boxes.showAll();
    if (!drawn) return false;
    if (pvPreview) showCheckPreview(drawn, pvCheckNo);
    os::clock().doEvents();
    // The printer chosen before comes back; before the renderer's first job
    // none was chosen, and one removed since cannot be.
    try {
        // The check is already drawn by now, so failing to choose the old printer again does not
        // change the result.
        if (!chosenBefore.isEmpty()) vsp_.setDevice(chosenBefore);
    } catch (...) {
    }
    return true;
}

// The result tells whether the drawing ran without an exception; bell is separate and stays false
// if the notice throws before returning its value.
bool TicketRenderer::PrintChgNote(const QString& pvPrinter, const QString& pvTblName, const QString& pvNewTblName,
                                  const QString& pvChgNote) {
    const QString proc = QStringLiteral("PrintChgNote");
    bool bell = false;
    const bool printed = exclusive(proc, QStringLiteral("table-change notice on ") + pvPrinter, [&] {
        return runQuietly(vsp_, proc, [&] {
            bell = printTableChangeNotice(vsp_, {pvPrinter, pvTblName, pvNewTblName, pvChgNote});
        });
    });
    // Runs after the hold is released, so a job that these events start is not turned away.
    if (bell) os::clock().doEvents();
    return printed;
}

// Errors are logged by runQuietly and not shown, so the caller learns of a failure only through
// the false result.
bool TicketRenderer::PrintKListKorvel(const QString& pvOrderPID, const QString& pvOrderTime,
                                      const QString& pvKPortPrinter) {
    const QString proc = QStringLiteral("frmTMSlip_PrintKListKorvel");
    return exclusive(proc, QStringLiteral("table tags of order ") + pvOrderPID, [&] {
        return runQuietly(vsp_, proc, [&] { printPortionTags(vsp_, pvOrderPID, pvOrderTime, pvKPortPrinter); });
    });
}

// The callables keep a pointer to this renderer and must not be used after it is gone. They go
// through the ordinary methods and so through their hold checks; of the three, only ESCKPort looks
// at escHandOff_ to join a running order ticket.
VariantTickets TicketRenderer::variantTickets() {
    VariantTickets t;
    t.PrintList58 = [this](const QString& pid, const QString& time, const QString& port, const QString& printer,
                           const QString& list, const QString& item, bool preview) {
        return PrintList58(pid, time, port, printer, list, item, preview);
    };
    t.ESCKPort = [this](const QString& pid, const QString& time, const QString& port, const QString& printer,
                        const QString& list, const QString& item, bool preview) {
        return ESCKPort(pid, time, port, printer, list, item, preview);
    };
    t.PrintListItem = std::bind_front(&TicketRenderer::PrintListItem, this);
    return t;
}

}  // namespace kp::render
