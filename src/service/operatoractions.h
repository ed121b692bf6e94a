#pragma once
// The operator's actions on the main window beside Start and Stop: the
// manual reprint, the printer tests with their test slip, the printer
// changes of the kitchen ports, and the kitchen-port grid's edit mode. It
// works on the window's controls; the window owns it and the buttons are
// connected here. Each action holds the busy guard for its work only, never
// while the pick list or a question waits for the operator.

#include "service/orderirecord.h"
#include "service/renderers.h"
#include "service/testslip.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace kp::db {
class Connection;
}

namespace kp::service {

class MainWindow;

// What the actions take from outside the window.
struct ActionDeps {
    // The POS database connection (gCN when left empty).
    std::function<db::Connection&()> connection;
    // The ticket renderer, created on its first use.
    std::function<render::KPortRenderer&()> tmSlip;
    // The label renderer, created on its first use.
    LabelRunSource labels;
    // getParamValue when left empty.
    std::function<bool(const QString& id, QString& value)> param;
    // The ticket variants the reprint serves their ports with.
    render::VariantTickets variants;
};

class OperatorActions {
public:
    OperatorActions(MainWindow& window, ActionDeps deps);

    // "補印送廚": the selected queue row once more.
    void cmdPrintRow_Click();
    // "印表機測試": a test slip on the selected port's printer.
    void cmdTestPrinter_Click();
    // " 測試 所有印表機": the start-up test.
    void cmdPrintTest_Click();
    // The start-up test's pass itself; Start runs it under its own hold.
    void printStartUpTest();
    // The warning boxes of the slips that failed since the last call; called
    // once the guard is released, so printing goes on while a box waits.
    void showSlipErrors();
    // "印表機替換": every port on the selected port's printer moves to a
    // picked printer. "指定印表機": the selected port moves.
    void cmdChangePrinter_Click();
    void cmdSetKportPrinter_Click();
    // "更改設定" / "設定完成": the kitchen-port grid's edit mode.
    void cmdSET_Click();
    // A typed printer name must be an installed printer.
    void fgKPort_ValidateEdit(int row, int col, const QString& text, bool& cancel);

    // The test slip of `pOrderI` on the window's print control.
    bool KPWPOrderI(const QString& pvPrinter, const OrderIRecord& pOrderI);
    // The same, for work under the busy guard: a failure's box waits for
    // showSlipErrors.
    bool printSlip(const QString& pvPrinter, const OrderIRecord& pOrderI);

    // The record the tests fill and the slip prints.
    OrderIRecord fvOrderI;

private:
    // What a printer change moves: every port on a printer, or one port.
    struct PrinterChange;
    struct PrinterChoice {
        QString key;  // the old printer, or the port
        QString newPrinter;
    };
    void changePrinter(const PrinterChange& change);
    std::optional<PrinterChoice> askPrinterChange(const PrinterChange& change);
    db::Connection& connection();
    render::KPortRenderer& tmSlip();
    bool param(const QString& id, QString& value);
    TestSlip slip();
    void log(const QString& type, const QString& message);

    MainWindow& w_;
    ActionDeps deps_;
    std::vector<ErrorValue> slipErrors_;
};

}  // namespace kp::service
