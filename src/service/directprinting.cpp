/*
 * Prints single queue items and sample tickets directly to kitchen printers, as bytes over a
 * serial port or as a document through the window's print control. The public operations run their
 * work through guarded(), which holds the busy guard and opens message boxes after releasing it.
 * InitMSComm has to run before serial printing: it sets the port's Tag, and PrintRow and
 * TM_DirectCode refuse a port without it. Progress and refusals go through the global gMsg,
 * overwritten from step to step, and the window's log.
 */
#include "service/directprinting.h"

#include "foundation/globals.h"
#include "foundation/printerpick.h"
#include "foundation/texthelpers.h"
#include "foundation/textlog.h"
#include "platform/core/error.h"
#include "platform/core/notifier.h"
#include "platform/os/clock.h"
#include "platform/os/program.h"
#include "platform/os/serialport.h"
#include "platform/printdoc/printcontrol.h"
#include "platform/text/numbers.h"
#include "platform/ui/flexgrid.h"
#include "service/mainwindow.h"
#include "service/operatoractions.h"
#include "service/serialslips.h"

#include <cmath>
#include <optional>
#include <utility>

namespace kp::service {
namespace {

// Value of a serial port's Tag once InitMSComm has opened it. The printing code tests this tag,
// not the port itself.
const QString kOpen = QStringLiteral("OPEN");
const QString kCrLf = QStringLiteral("\r\n");
const QString kEpsonTM = QStringLiteral("EPSONTM");

// A printer in automatic status back sends four bytes; it gets this long.
constexpr qint64 kReplyWaitMs = 3000;
// With this step a silent printer is looked at about 60 times (3000 / 50) before the wait ends.
constexpr qint64 kReplyLookMs = 50;
constexpr int kStatusBytes = 4;

// The made-up item of the sample tickets.
SerialSlipItem sampleItem(const QString& itemName, double quantity) {
    return {QStringLiteral("10101010"), QStringLiteral("桌號-輪序"), QStringLiteral("12:34"), QStringLiteral("99"),
            itemName,                   QStringLiteral("5人份"),     quantity,                QStringLiteral("重紅/特級辣")};
}

QString minutesSeconds() { return os::clock().now().time().toString(QStringLiteral("mm:ss")); }

// A whole number for a record field; text that is no number, or one out of
// range, gives 0.
qint64 wholeNumber(const QString& text) {
    // The bound lies below the qint64 maximum of about 9.22e18, so the cast cannot overflow. The
    // cast drops a fraction: 12.7 becomes 12.
    const double v = text::toNumber(text);
    return std::isfinite(v) && std::fabs(v) < 9.0e18 ? static_cast<qint64>(v) : 0;
}

void writeSlip(os::SerialPort& port, const QList<QByteArray>& entries) {
    for (const QByteArray& entry : entries) port.Output(entry);
}

}  // namespace

int serialPortIndex(const QString& printerName) {
    for (int i = 1; i <= 4; ++i)
        if (printerName == QStringLiteral("COM%1").arg(i)) return i;
    // Callers must test for 0 before asking the window for a port: it means the name selects none.
    return 0;
}

DirectPrinting::DirectPrinting(MainWindow& window) : w_(window) {}

void DirectPrinting::log(const QString& type, const QString& message) { w_.WriteFGLog(type, message); }

bool DirectPrinting::guarded(const QString& procName, const std::function<bool()>& work) {
    // The busy log line drops the ten-character prefix, so "fmGaldrum_PrintRow" is logged as
    // "PrintRow"; the error box below keeps the full name.
    const QString action = procName.startsWith(QStringLiteral("fmGaldrum_")) ? procName.mid(10) : procName;
    std::optional<BusyGuard::Hold> hold = w_.busy.take(action);
    if (!hold) return false;
    bool result = false;
    std::optional<ErrorValue> failure;
    try {
        result = work();
    } catch (...) {
        // Kept for later instead of shown here, because the guard is still held and a box would
        // block the service until the operator closes it.
        failure = currentError();
    }
    hold.reset();
    // The list is emptied before its first box opens. Events run while a box is up, and an
    // operation started then can add boxes of its own without changing the list being walked or
    // showing these twice.
    for (const auto& box : std::exchange(afterRelease_, {})) box();
    w_.actions->showSlipErrors();
    if (failure) ShowErrMsg(procName, *failure);
    return failure ? false : result;
}

// Every failing step is passed over: a port that cannot be opened shows
// "無法使用" and the next row is handled.
void DirectPrinting::InitMSComm() {
    guarded(QStringLiteral("InitMSComm"), [this] {
        // In this grid column 1 is the kitchen port, 2 the printer type and 3 the printer name.
        // Data rows start at 1.
        ui::FlexGrid& grid = *w_.fgKPort;
        for (int r = 1; r < grid.Rows(); ++r) {
            try {
                const auto show = [&](const QString& state) { grid.setTextMatrix(r, MainWindow::kPortStateCol, state); };
                // An "EPSONTM" row counts as having no serial port whatever its printer name, so
                // its state cell is cleared and no port is opened for it.
                const int index = grid.TextMatrix(r, 2) == kEpsonTM ? 0 : serialPortIndex(grid.TextMatrix(r, 3));
                if (index == 0) {
                    show(QString());
                    continue;
                }
                os::SerialPort& port = w_.MSCommKP(index);
                // When two rows name COM2, the first opens it and sets the Tag; the second finds
                // the Tag and just shows the state. Had the opening failed, the second row would
                // try again.
                if (port.Tag != kOpen) {
                    port.setPortOpen(false);
                    os::clock().doEvents();
                    try {
                        port.setPortOpen(true);
                    } catch (...) {
                        show(QStringLiteral("無法使用"));
                        // Without the Tag printRow and tmDirectCode stay off this port, and the
                        // next InitMSComm tries to open it again.
                        port.Tag.clear();
                        continue;
                    }
                }
                show(QStringLiteral("連線正常"));
                port.Tag = kOpen;
            } catch (...) {
            }
        }
        return true;
    });
}

bool DirectPrinting::PrintRow(int pvRow) { return PrintRow(w_.fg1->grid(), pvRow); }

bool DirectPrinting::PrintRow(const ui::GridModel& queue, int pvRow) {
    return guarded(QStringLiteral("fmGaldrum_PrintRow"), [&] { return printRow(queue, pvRow); });
}

// Resolves the item's kitchen port to a grid row, and that row to a printer, then takes the
// Windows or the serial path. Must run under guarded(), since it pumps events while it waits for
// the printer.
bool DirectPrinting::printRow(const ui::GridModel& queue, int pvRow) {
    const auto cell = [&](int col) { return queue.text(pvRow, col); };
    // The cells follow the field order of SerialSlipItem, not the column order: caption (8) comes
    // before quantity (7). Column 6 is left out here and goes into the record below.
    const SerialSlipItem item{cell(0), cell(2), cell(3), cell(4), cell(5), cell(8), text::toNumber(cell(7)), cell(10)};
    const QString kitchenPort = cell(9);

    // A reference to the record shared with the operator actions. It is filled before the checks,
    // so a refused item also replaces what it held.
    OrderIRecord& r = w_.actions->fvOrderI;
    r.RNo = wholeNumber(item.serialNo);
    r.OrderPID = item.orderCode;
    r.OrderTime = item.orderTime;
    r.ListNo = text::toNumber(item.itemNo);
    r.ItemName = item.itemName;
    r.ItemType = cell(6);
    r.Qty = item.quantity;
    r.PriceCap = item.caption;
    r.KPort = kitchenPort;
    r.Remark = item.remark;

    // Leaves the reason in gMsg as well as in the log, so it can still be read there after the
    // false result.
    const auto refuse = [this](const QString& type, const QString& message) {
        gMsg = message;
        log(type, gMsg);
        return false;
    };
    if (kitchenPort.isEmpty()) return refuse(QString(), QStringLiteral("本項次不送廚"));
    if (kitchenPort == QLatin1String("P")) return refuse(QStringLiteral("PS"), QStringLiteral("本項次暫停送廚"));
    const int portRow = w_.fgKPort->FindRow(kitchenPort, 1, 1);
    if (portRow < 0) return refuse(QStringLiteral("Error"), QStringLiteral("送廚出口沒有定義"));
    const QString printer = w_.fgKPort->TextMatrix(portRow, 3);
    // Leaves before the serial checks, so here the printer name need not be a COM port.
    if (w_.fgKPort->TextMatrix(portRow, 2) == kEpsonTM) return w_.actions->printSlip(printer, r);
    const int index = serialPortIndex(printer);
    if (index == 0) return refuse(QStringLiteral("設定Err"), QStringLiteral("送廚出口設定錯誤"));
    os::SerialPort& port = w_.MSCommKP(index);
    if (port.Tag != kOpen) return refuse(QStringLiteral("設定Err"), QStringLiteral("送廚出口無法連接"));

    writeSlip(port, serialSlip(SerialSlipLayout::Item, item, os::clock().now().time()));
    const SerialSlipItem shown = item.rawSafe();
    gMsg = shown.orderCode + QStringLiteral(" - ") + shown.nameText() + QStringLiteral(" X") + shown.quantityText();
    log(QStringLiteral("送廚:") + kitchenPort + u'/' + printer, gMsg);
    port.Output(statusBackAll());

    // Events run while the printer answers; a tick pumped here finds the
    // guard held and does nothing.
    os::Clock& clock = os::clock();
    clock.doEvents();
    const QDateTime deadline = clock.now().addMSecs(kReplyWaitMs);
    while (port.InBufferCount() < kStatusBytes && clock.now() < deadline) {
        clock.sleepMs(kReplyLookMs);
        clock.doEvents();
    }
    clock.doEvents();
    const QByteArray reply = port.Input();
    gMsg.clear();
    // Bytes are written as unsigned decimals, each after a dash: 0x14 0x00 0x00 0x0F gives
    // "-20-0-0-15". Without the cast, values above 127 could come out negative. Bytes after the
    // fourth are not logged.
    for (const char b : reply.left(kStatusBytes)) gMsg += u'-' + QString::number(static_cast<unsigned char>(b));
    log(QStringLiteral("U210回應碼"), gMsg);
    // False here does not mean that nothing was sent: the slip's bytes went out before the wait,
    // so calling again for the same row sends them again.
    if (reply.size() < kStatusBytes) {
        gMsg = QStringLiteral("印表機沒有回應:") + printer;
        log(QStringLiteral("U210回應碼"), gMsg);
        return false;
    }
    return true;
}

void DirectPrinting::TestKP(const QString& pvPrinter) {
    guarded(QStringLiteral("fmGaldrum_TestKP"), [&] {
        testKP(pvPrinter);
        return true;
    });
}

void DirectPrinting::testKP(const QString& pvPrinter) {
    printdoc::PrintControl& vsp = *w_.vsp;
    if (!vspDevices(vsp).contains(pvPrinter)) {
        gMsg = QStringLiteral("沒有安裝廚房印表機:") + pvPrinter;
        // The text is copied into the closure because gMsg is global and may hold something else
        // by the time guarded() shows the box.
        afterRelease_.push_back([message = gMsg] { MsgBox(message, mb::OKOnly | mb::Exclamation, os::programTitle()); });
        return;
    }
    const SerialSlipItem item = sampleItem(QStringLiteral("一二三四五六七八九十特餐"), 12);
    try {
        vsp.setDevice(pvPrinter);
        vsp.setPreview(false);
        vsp.setMarginLeft(0);
        vsp.setMarginRight(0);
        vsp.setMarginTop(0);
        vsp.setMarginBottom(0);
        vsp.StartDoc();

        vsp.setTextAlign(1);
        vsp.setFontBold(true);
        vsp.setFontSize(12);
        vsp.Text(u'[' + item.orderCode + u']' + kCrLf);

        vsp.setFontBold(false);
        vsp.setFontSize(10);
        vsp.setTextAlign(0);
        vsp.Text(QStringLiteral(" 點單時間: ") + item.orderTime + QStringLiteral("     ") + QStringLiteral("印單時間: ") +
                 minutesSeconds() + kCrLf);
        vsp.Text(QStringLiteral(" 檢查流水號: ") + item.serialNo + kCrLf);
        vsp.Paragraph(QString());
        vsp.Paragraph(QString());

        vsp.setFontBold(true);
        vsp.setTextAlign(1);
        vsp.setFontSize(16);
        vsp.Text(QStringLiteral(" 項次 - ") + item.itemNo + kCrLf);

        vsp.setCurrentY(vsp.CurrentY() + 100);
        vsp.setTextAlign(0);
        vsp.setLineSpacing(120);
        vsp.AddTableRows(QStringLiteral("<2700|>+700;"), {}, {{item.nameText(), item.quantityText()}});

        vsp.setTextAlign(1);
        vsp.setCurrentY(vsp.CurrentY() + 150);
        vsp.Text(item.remark);
        vsp.EndDoc();
    } catch (...) {
        // No half-drawn sample stays open for the next document.
        const ErrorValue e = currentError();
        // The failure was copied before this call and is thrown on to guarded(), which shows it
        // under "fmGaldrum_TestKP". The log line after the block is then not written.
        vsp.KillDoc();
        throw Error(e);
    }
    log(pvPrinter + QStringLiteral("送廚測試"), QString());
}

void DirectPrinting::TM_DirectCode() {
    guarded(QStringLiteral("TM_DirectCode"), [this] {
        tmDirectCode();
        return true;
    });
}

// Goes by the printer name in column 3 alone and does not look at the type, so an "EPSONTM" row
// with a Windows printer name also ends the run. Rows above it have had their sample by then.
void DirectPrinting::tmDirectCode() {
    const ui::FlexGrid& grid = *w_.fgKPort;
    for (int r = 1; r < grid.Rows(); ++r) {
        const QString kitchenPort = grid.TextMatrix(r, 1);
        const QString printer = grid.TextMatrix(r, 3);
        const int index = serialPortIndex(printer);
        if (index == 0) {
            gMsg = QStringLiteral("送廚出口設定錯誤");
            log(QStringLiteral("設定Err"), gMsg);
            return;
        }
        os::SerialPort& port = w_.MSCommKP(index);
        if (port.Tag != kOpen) {
            gMsg = QStringLiteral("送廚出口無法連接");
            log(QStringLiteral("設定Err"), gMsg);
            return;
        }
        const SerialSlipItem item = sampleItem(QStringLiteral("紅燒獅子頭+青椒牛肉絲特餐"), 100);
        writeSlip(port, serialSlip(SerialSlipLayout::Sample, item, os::clock().now().time()));
        gMsg = item.nameText() + QStringLiteral(" X") + item.quantityText();
        log(QStringLiteral("送廚:") + kitchenPort + u'/' + printer, gMsg);
        port.Output(statusBackAll());

        // A fixed pause, the window blocked, then whatever has come back.
        DelaySec(0.5f);
        os::clock().doEvents();
        const QByteArray reply = port.Input();
        // An empty reply is logged like any other and does not end the run; the next row follows.
        gMsg = QStringLiteral("U210回應碼:") + HexDumpBytes(reply, 0);
        gTemp = kitchenPort + QStringLiteral("測試");
        log(gTemp, gMsg);
    }
}

}  // namespace kp::service
