/*
 * Carries out what the operator asks for with the buttons of the main window: reprinting a queue
 * row, test slips, moving ports to another printer and switching the port grid's edit mode. The
 * constructor connects the clicks to their handlers. Handlers that print or update the database
 * hold the busy guard meanwhile and give it back before a message box opens. Failed slips are
 * gathered in slipErrors_ and shown by showSlipErrors afterwards. Both printer changes go through
 * changePrinter, which asks first, then writes KPORT and reloads the grid that ports are routed
 * by.
 */
#include "service/operatoractions.h"

#include "foundation/dbconnect.h"
#include "foundation/windows/picklistdialog.h"
#include "foundation/gridload.h"
#include "foundation/params.h"
#include "foundation/printerpick.h"
#include "foundation/texthelpers.h"
#include "foundation/textlog.h"
#include "platform/core/error.h"
#include "platform/core/notifier.h"
#include "platform/os/clock.h"
#include "platform/os/program.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/indextab.h"
#include "platform/ui/statuspanel.h"
#include "platform/ui/waitcursor.h"
#include "service/mainwindow.h"
#include "service/portmaintenance.h"
#include "service/printertests.h"
#include "service/reprint.h"

#include <QPushButton>
#include <optional>
#include <utility>

namespace kp::service {
namespace {

// The grid's background: white while read-only, light yellow while editable.
const QColor kReadOnlyBack(255, 255, 255);
const QColor kEditableBack(255, 255, 128);

// Copies grid columns 1 to 6 in the field order of KitchenPort, the same mapping as
// kitchenPortsOf; row must be a data row, since row 0 holds the headings.
KitchenPort portAt(const ui::FlexGrid& fgKPort, int row) {
    return {fgKPort.TextMatrix(row, 1), fgKPort.TextMatrix(row, 2), fgKPort.TextMatrix(row, 3),
            fgKPort.TextMatrix(row, 4), fgKPort.TextMatrix(row, 5), fgKPort.TextMatrix(row, 6)};
}

}  // namespace

// What differs between the two printer buttons. keyColumn, question and update have to agree on
// the meaning of key: a printer name with column 3, a port code with column 1.
struct OperatorActions::PrinterChange {
    QString procName;
    QString noRowNotice;
    int keyColumn;  // the grid column of what moves: 3 the printer, 1 the port
    std::function<QString(const QString& key, const QString& newPrinter)> question;
    std::function<qint64(db::Connection&, const QString& key, const QString& newPrinter)> update;
    bool settleAfterReload;  // wait 0.1 s after the reload, else pump events
};

OperatorActions::OperatorActions(MainWindow& window, ActionDeps deps) : w_(window), deps_(std::move(deps)) {
    QObject::connect(w_.cmdPrintRow, &QPushButton::clicked, &w_, [this] { cmdPrintRow_Click(); });
    QObject::connect(w_.cmdTestPrinter, &QPushButton::clicked, &w_, [this] { cmdTestPrinter_Click(); });
    QObject::connect(w_.cmdPrintTest, &QPushButton::clicked, &w_, [this] { cmdPrintTest_Click(); });
    QObject::connect(w_.cmdChangePrinter, &QPushButton::clicked, &w_, [this] { cmdChangePrinter_Click(); });
    QObject::connect(w_.cmdSetKportPrinter, &QPushButton::clicked, &w_, [this] { cmdSetKportPrinter_Click(); });
    QObject::connect(w_.cmdSET, &QPushButton::clicked, &w_, [this] { cmdSET_Click(); });
    QObject::connect(w_.fgKPort, &ui::FlexGrid::ValidateEdit, &w_,
                     [this](int row, int col, const QString& text, bool& cancel) {
                         fgKPort_ValidateEdit(row, col, text, cancel);
                     });
}

db::Connection& OperatorActions::connection() { return deps_.connection ? deps_.connection() : requireCN(); }

// Unlike the connection and the parameters there is no fallback: without a renderer source this
// throws, and the callers turn it into an error box.
render::KPortRenderer& OperatorActions::tmSlip() {
    if (!deps_.tmSlip) throw Error(err::ObjectRequired, QStringLiteral("Object required: frmTMSlip"));
    return deps_.tmSlip();
}

bool OperatorActions::param(const QString& id, QString& value) {
    return deps_.param ? deps_.param(id, value) : getParamValue(id, value);
}

// A fresh slip per call. Its errors go into slipErrors_ instead of a box because the slip may be
// printing under the busy guard.
TestSlip OperatorActions::slip() {
    return TestSlip(
        *w_.vsp, [this](const QString& type, const QString& message) { log(type, message); },
        w_.settings.TestSlipMinLen, [this](const ErrorValue& e) { slipErrors_.push_back(e); });
}

void OperatorActions::showSlipErrors() {
    // The list is emptied before the first box opens, so a call arriving while a box waits cannot
    // show the same errors again.
    for (const ErrorValue& e : std::exchange(slipErrors_, {})) ShowErrMsg(QStringLiteral("fmGaldrum_KPWPOrderI"), e);
}

void OperatorActions::log(const QString& type, const QString& message) { w_.WriteFGLog(type, message); }

bool OperatorActions::KPWPOrderI(const QString& pvPrinter, const OrderIRecord& pOrderI) {
    const bool printed = printSlip(pvPrinter, pOrderI);
    showSlipErrors();
    return printed;
}

bool OperatorActions::printSlip(const QString& pvPrinter, const OrderIRecord& pOrderI) {
    return slip().KPWPOrderI(pvPrinter, pOrderI);
}

void OperatorActions::cmdPrintRow_Click() {
    std::optional<BusyGuard::Hold> hold = w_.busy.take(QStringLiteral("cmdPrintRow_Click"));
    if (!hold) return;
    ui::WaitCursor wait;
    try {
        OrderQueue queue(w_.fg1->grid());
        Reprint reprint(w_.service->marks(), tmSlip(), deps_.labels,
                        [this](const QString& type, const QString& message) { log(type, message); },
                        deps_.variants);
        reprint.cmdPrintRow(queue, w_.fg1->Row(), kitchenPortsOf(w_.fgKPort->grid()));
    } catch (...) {
        const ErrorValue e = currentError();
        hold.reset();  // never held while a box waits for the operator
        wait.restore();
        ShowErrMsg(QStringLiteral("cmdPrintRow_Click"), e);
    }
}

void OperatorActions::cmdTestPrinter_Click() {
    std::optional<BusyGuard::Hold> hold = w_.busy.take(QStringLiteral("cmdTestPrinter_Click"));
    if (!hold) return;
    try {
        const int row = w_.fgKPort->Row();
        // Row 0 is the heading, so no port is selected: the shared record gets the test texts, and
        // nothing is printed.
        if (row <= 0) {
            fillTestOrderI(fvOrderI);
            DispElaMsg(*w_.elaMsg, QStringLiteral("請先點選要測試的印表機.."));
        } else {
            TestSlip s = slip();
            printPortTest(portAt(*w_.fgKPort, row), fvOrderI, s);
        }
    } catch (...) {
        const ErrorValue e = currentError();
        hold.reset();
        ShowErrMsg(QStringLiteral("fmGaldrum_cmdTestPrinter_Click"), e);
    }
    // Also reached after an exception, where the hold is already gone; a second reset does
    // nothing. Slips that failed before the exception still get their boxes.
    hold.reset();
    showSlipErrors();
}

void OperatorActions::cmdPrintTest_Click() {
    std::optional<BusyGuard::Hold> hold = w_.busy.take(QStringLiteral("cmdPrintTest_Click"));
    if (!hold) return;
    printStartUpTest();
    hold.reset();
    showSlipErrors();
}

// Every step passes over its own failure silently and the pass goes on.
void OperatorActions::printStartUpTest() {
    const auto step = [](auto&& f) {
        try {
            f();
        } catch (...) {
        }
    };
    // Stays true when reading the parameter throws, so the test then runs.
    bool wanted = true;
    step([&] { wanted = startUpTestWanted([this](const QString& id, QString& v) { return param(id, v); }); });
    if (!wanted) return;
    step([&] { w_.fgPrinterList->setRows(1); });
    // If the pass throws, this list stays empty: no rows are added, yet the tab still changes.
    QStringList listed;
    step([&] {
        TestSlip s = slip();
        listed = startUpTestPass(kitchenPortsOf(w_.fgKPort->grid()), fvOrderI, s,
                                 [this](const QString& type, const QString& message) { log(type, message); });
    });
    for (const QString& printer : listed) step([&] { w_.fgPrinterList->addRow({printer}); });
    step([&] { w_.tabPage->setCurrTab(2); });
}

// Keyed by printer name: if ports K1 and K2 both print on P1, choosing either row and picking P2
// moves both.
void OperatorActions::cmdChangePrinter_Click() {
    changePrinter({QStringLiteral("fmGaldrum_cmdChangePrinter_Click"), QStringLiteral("請先選擇有問題的印表機"), 3,
                   replacePrinterQuestion, replacePrinter, true});
}

// Keyed by port code: choosing K1 moves K1 alone, even if other ports share its printer.
void OperatorActions::cmdSetKportPrinter_Click() {
    changePrinter({QStringLiteral("fmGaldrum_cmdSetKportPrinter_Click"), QStringLiteral("請先選擇出菜口"), 1,
                   portPrinterQuestion, setKPortPrinter, false});
}

// Asks without the guard, then takes it for the update and the reload. The two try blocks differ
// for that reason: only the second has a hold to release before its box.
void OperatorActions::changePrinter(const PrinterChange& change) {
    // Refused at once while the service works, before the operator picks
    // and answers for nothing (taking the guard logs the refusal).
    if (w_.busy.held()) {
        static_cast<void>(w_.busy.take(change.procName));
        return;
    }
    std::optional<PrinterChoice> choice;
    try {
        choice = askPrinterChange(change);
    } catch (...) {
        ShowErrMsg(change.procName);
        return;
    }
    if (!choice) return;

    // The operator has answered: from here on it is the service's work.
    std::optional<BusyGuard::Hold> hold = w_.busy.take(change.procName);
    // Refused when the service started work while the dialogs were open; the answer is then
    // dropped and KPORT stays as it was.
    if (!hold) return;
    ui::WaitCursor wait;
    try {
        // The database comes first and the grid is read back from it; a failed update throws past
        // the reload, so the grid keeps its old rows.
        change.update(connection(), choice->key, choice->newPrinter);
        os::clock().doEvents();
        w_.reloadKitchenPorts();
        if (change.settleAfterReload)
            DelaySec(0.1f);
        else
            os::clock().doEvents();
    } catch (...) {
        const ErrorValue e = currentError();
        hold.reset();
        wait.restore();
        ShowErrMsg(change.procName, e);
    }
}

// The selected row's key, the picked printer and the operator's Yes;
// nothing when a step ends the action.
std::optional<OperatorActions::PrinterChoice> OperatorActions::askPrinterChange(const PrinterChange& change) {
    const int row = w_.fgKPort->Row();
    if (row < 1 || w_.fgKPort->Rows() < 2) {
        DispElaMsg(*w_.elaMsg, change.noRowNotice);
        return std::nullopt;
    }
    // The key is copied before the dialogs open, so a selection that changes meanwhile does not
    // alter what is moved.
    PrinterChoice choice{w_.fgKPort->TextMatrix(row, change.keyColumn), QString()};
    if (!pickPrinter(pickListDialog(), vspDevices(*w_.vsp), choice.newPrinter)) return std::nullopt;
    const int answer = MsgBox(change.question(choice.key, choice.newPrinter), mb::YesNo | mb::Question,
                              os::programTitle());
    if (answer != mb::Yes) return std::nullopt;
    return choice;
}

void OperatorActions::cmdSET_Click() {
    try {
        ui::FlexGrid& grid = *w_.fgKPort;
        if (grid.Editable() != ui::FlexGrid::flexEDNone) {
            grid.setEditable(ui::FlexGrid::flexEDNone);
            w_.cmdSET->setText(QStringLiteral("更改設定"));
            grid.setBackColor(kReadOnlyBack);
            w_.cmdTestPrinter->hide();
            return;
        }
        // Editing and a delayed start do not mix: the start waits for the
        // operator, also after the edit ends.
        w_.TimerStart->setInterval(0);
        w_.TimerStart->setEnabled(false);
        grid.setEditable(ui::FlexGrid::flexEDKbd);
        w_.cmdSET->setText(QStringLiteral("設定完成"));
        grid.setBackColor(kEditableBack);
        w_.cmdTestPrinter->show();
        grid.setFocus();
    } catch (...) {
        ShowErrMsg(QStringLiteral("fmGaldrum_cmdSET_Click"));
    }
}

void OperatorActions::fgKPort_ValidateEdit(int /*row*/, int col, const QString& text, bool& cancel) {
    try {
        // Only the printer name column is checked. An empty name is accepted, which leaves the
        // port without a printer.
        if (col != 3 || text.isEmpty()) return;
        if (tmSlip().IsPrinterInstalled(text)) return;
        w_.elaMsg->setCaption(QStringLiteral("印表機沒有安裝:") + text);
        cancel = true;
    } catch (...) {
        ShowErrMsg(QStringLiteral("fmGaldrum_fgKPort_ValidateEdit"));
    }
}

}  // namespace kp::service
