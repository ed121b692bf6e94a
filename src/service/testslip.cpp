/*
 * Draws a single order record as one print document and returns whether that went through.
 * KPWPOrderI looks the printer up in the control's device list, then draw picks the device, opens
 * the document, prints the heading, times, caption, item row and remark, and closes it. An
 * exception on the way abandons the document and goes to the error sink or, without one, to
 * ShowErrMsg.
 */
#include "service/testslip.h"

#include "foundation/globals.h"
#include "foundation/printerpick.h"
#include "foundation/textlog.h"
#include "platform/os/clock.h"
#include "platform/os/program.h"
#include "platform/printdoc/fontface.h"
#include "platform/printdoc/printcontrol.h"
#include "platform/settings/registry.h"
#include "platform/text/dates.h"
#include "platform/text/numbers.h"

namespace kp::service {
namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kArial = QStringLiteral("Arial");
// The receipt driver's colour primers move the pen back up by this much, so
// they take (almost) no room on the slip.
constexpr int kPrimerMoveUp = 200;
constexpr int kRed = 255;
constexpr int kBlack = 0;

// CPrinter is ruled out before the setting is read. For other printers just the exact value "Y"
// turns the bell off; an empty value or "y" leaves it on.
bool bellWanted(const QString& printer) {
    if (printer == QLatin1String("CPrinter")) return false;
    return settings::GetSetting(QStringLiteral("DO3"), QStringLiteral("KP"), QStringLiteral("chkNoBell")) !=
           QLatin1String("Y");
}

// A line in the receipt driver's colour font turns the printer to that
// colour for the text after it; the text colour says so to our back ends.
void primer(printdoc::PrintControl& vsp, const QString& deviceFont, int color) {
    vsp.setTextColor(color);
    vsp.setFontName(deviceFont);
    vsp.Text(QStringLiteral(".") + kCrLf);
    // The move is relative to where the pen stands after the "." line, so it must follow the Text
    // call.
    vsp.setCurrentY(vsp.CurrentY() - kPrimerMoveUp);
}

}  // namespace

// PriceCap is left untouched here, so the caller fills it for each printer before drawing.
void fillTestOrderI(OrderIRecord& r) {
    r.RNo = 0;
    r.OrderPID = QStringLiteral("印表服務啟動測試");
    r.OrderTime = QStringLiteral("hh:mm:ss");
    r.ListNo = 168;
    r.ItemName = QStringLiteral("印表機OK, 請通知櫃台");
    r.Qty = 999;
    r.Remark = QStringLiteral("營業日:") + gOPDate;
}

QString testPriceCap(const QString& printer) { return QStringLiteral("廚房印表機:") + printer; }

TestSlip::TestSlip(printdoc::PrintControl& vsp, LogSink writeFGLog, double minLength, ErrorSink reportError)
    : vsp_(vsp), writeFGLog_(std::move(writeFGLog)), minLength_(minLength), reportError_(std::move(reportError)) {}

bool TestSlip::KPWPOrderI(const QString& pvPrinter, const OrderIRecord& pOrderI) {
    try {
        // The lookup sits inside the try, so an exception while listing the devices also ends in
        // the handler below and returns false.
        if (!installed(pvPrinter)) {
            writeFGLog_(QStringLiteral("列印失敗"), pvPrinter + QStringLiteral("未安裝"));
            return false;
        }
        draw(pvPrinter, pOrderI);
        return true;
    } catch (...) {
        const ErrorValue e = currentError();
        // No half-drawn slip stays open for the next document.
        vsp_.KillDoc();
        // draw renamed the document to printer and order; a drawing that threw did not reach its
        // own reset of the name.
        vsp_.setDocName(os::programName());
        if (reportError_)
            reportError_(e);
        else
            ShowErrMsg(QStringLiteral("fmGaldrum_KPWPOrderI"), e);
        return false;
    }
}

bool TestSlip::installed(const QString& printer) { return vspDevices(vsp_).contains(printer); }

void TestSlip::draw(const QString& printer, const OrderIRecord& r) {
    vsp_.setDevice(printer);
    vsp_.setPreview(false);
    vsp_.setMarginLeft(0);
    vsp_.setMarginRight(0);
    vsp_.setMarginTop(0);
    vsp_.setMarginBottom(0);
    vsp_.setDocName(printer + QStringLiteral("->") + r.OrderPID);
    vsp_.StartDoc();

    vsp_.setLineSpacing(110);
    vsp_.setTextAlign(0);
    vsp_.setFontBold(true);
    vsp_.setFontSize(14);
    vsp_.setCurrentX(600);
    vsp_.Text(u'[' + r.OrderPID + u']' + kCrLf);

    vsp_.setFontBold(false);
    vsp_.setFontSize(10);
    vsp_.setTextAlign(6);
    // The order time is cut to five characters, "hh:mm:ss" to "hh:mm", while the print time is the
    // clock's time at the moment of drawing.
    vsp_.Text(QStringLiteral(" 點單時間:") + r.OrderTime.left(5) + QStringLiteral("    ") + QStringLiteral("印單時間:") +
              text::hms(os::clock().now().time()) + kCrLf);

    if (bellWanted(printer)) {
        vsp_.setFontSize(10);
        vsp_.setFontName(printdoc::kFontControl);
        vsp_.Text(QStringLiteral("C") + kCrLf);
    }

    vsp_.setFontName(kArial);
    vsp_.setFontSize(10);
    vsp_.Text(QStringLiteral(" 服務員代號: ") + QStringLiteral("Pellunt.") + kCrLf);

    // The primer leaves the device font selected, so Arial has to be set again before real text.
    // The red stays in force until the black primer further down.
    primer(vsp_, printdoc::kFont8cpiRed, kRed);
    vsp_.setFontBold(true);
    vsp_.setFontName(kArial);
    vsp_.setFontSize(14);
    vsp_.Text(r.PriceCap + kCrLf);

    vsp_.setFontSize(18);
    vsp_.setTextAlign(6);
    vsp_.setTableBorder(3);
    vsp_.setLineSpacing(110);
    vsp_.AddTableRows(QStringLiteral("<2800|>900;"), {}, {{r.ItemName, text::shortestDecimal(r.Qty)}});

    vsp_.setCurrentY(vsp_.CurrentY() + 50);
    // Short slips are stretched to the minimum: with 2550, a pen at 2000 moves to 2050 and then to
    // 2550, while one at 2600 stays at 2650.
    if (vsp_.CurrentY() <= minLength_) vsp_.setCurrentY(static_cast<int>(minLength_));

    primer(vsp_, printdoc::kFont8cpi, kBlack);
    vsp_.setFontName(kArial);
    vsp_.setFontSize(14);
    // An empty remark still prints a line of three blanks, so the slip keeps its last line.
    vsp_.Text((r.Remark.isEmpty() ? QStringLiteral("   ") : QStringLiteral("   ->") + r.Remark) + kCrLf);

    vsp_.EndDoc();
    vsp_.setDocName(os::programName());
}

}  // namespace kp::service
