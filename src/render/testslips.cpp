/*
 * Draws three fixed samples straight onto a PrintControl, each as one document: openDocument picks
 * the device and starts it, the drawing calls follow, closeDocument ends it. Font, size, colour
 * and alignment are state of the control and hold until they are set again, so the order of the
 * calls decides how each line looks. The draw functions catch nothing themselves; runTestSlip is
 * the wrapper that turns a throw into an abandoned document, an error box and false.
 */
#include "render/testslips.h"

#include "foundation/textlog.h"
#include "platform/os/clock.h"
#include "platform/os/program.h"
#include "platform/printdoc/fontface.h"
#include "platform/printdoc/printcontrol.h"
#include "render/printconventions.h"

#include <cstdlib>

namespace kp::render {

namespace {

// The first of the control's two load-time switches: off for the receipt
// samples, on for the label sample. No visible effect.
const QString kLoadSwitch = QStringLiteral("LoadSwitch1");
const QString kCrLf = QStringLiteral("\r\n");
const QString kCellFormat = QStringLiteral("<2800|>900;");

QString nowText(const QString& format) { return os::clock().now().toString(format); }

// "0000", the sign ahead of the digits.
QString fourDigits(int n) {
    // Widening to qint64 before abs keeps the lowest int from overflowing. The width pads but does
    // not cut: 7 gives "0007", -7 gives "-0007" and 12345 stays "12345".
    const QString digits = QStringLiteral("%1").arg(std::abs(static_cast<qint64>(n)), 4, 10, QChar(u'0'));
    return n < 0 ? u'-' + digits : digits;
}

// Selects the printer and opens the document under its title; the title is
// set first because a document can be started only once.
void openDocument(printdoc::PrintControl& vsp, const QString& printer, bool loadSwitch, const QString& title) {
    vsp.setDevice(printer);
    vsp.setPreview(false);
    vsp.setOption(kLoadSwitch, loadSwitch);
    vsp.setDocName(title);
    vsp.StartDoc();
}

void closeDocument(printdoc::PrintControl& vsp) {
    vsp.EndDoc();
    // Runs only when the drawing came through; after a throw this is skipped and runTestSlip puts
    // the program name back instead.
    vsp.setDocName(os::programName());
}

// The receipt samples' common head: printer line, times and the buzzer. The
// printer line keeps the font the previous document left.
void receiptHead(printdoc::PrintControl& vsp, const QString& printer, const QString& orderTime,
                 const std::function<void()>& beforeTimes) {
    // beforeTimes is called between the printer line and the times line, so what it sets shapes
    // the times but not the printer line above them.
    vsp.setTextAlign(0);
    vsp.setFontBold(false);
    vsp.setFontSize(17);
    vsp.setCurrentX(300);
    vsp.Text(QStringLiteral("測試出單機: ") + printer + kCrLf);
    beforeTimes();
    vsp.Text(QStringLiteral(" 點單時間:") + orderTime.left(5) + QStringLiteral("      ") + QStringLiteral("印單時間:") +
             nowText(QStringLiteral("HH:mm:ss")) + kCrLf);
    // A test slip always sounds the buzzer: hearing it is part of the test.
    vsp.setFontSize(10);
    // The control font is still selected on return. Both samples therefore set Arial right after
    // the head, or their next text would go out in the control font.
    vsp.setFontName(printdoc::kFontControl);
    vsp.Text(QStringLiteral("C") + kCrLf);
}

// The WIN7 sample applies these before its times line, the other sample only ahead of its item
// table, so there the head prints with the spacing already in force.
void textSettings(printdoc::PrintControl& vsp) {
    setIntegerSetting(vsp, 50);
    vsp.setLineSpacing(110);
}

// Adds a single row of two cells. Font, colour and border come from the control as it stands, so
// they must be set before the call.
void itemTable(printdoc::PrintControl& vsp, const QString& left, const QString& right) {
    vsp.AddTableRows(kCellFormat, {}, {{left, right}});
}

// The quantity doubles as the sample's number: 12 gives "0012" in the title and a plain "12" in
// the item table.
QString receiptTitle(int qty) { return QStringLiteral(".測試單號: ") + fourDigits(qty); }

}  // namespace

void drawReceiptSampleWin7(printdoc::PrintControl& vsp, const QString& printer, int qty) {
    // Taken before the document opens, as the order time. receiptHead keeps its first five
    // characters, "14:05:09" becoming "14:05", and reads the clock again for the print time.
    const QString orderTime = nowText(QStringLiteral("HH:mm:ss"));
    openDocument(vsp, printer, false, receiptTitle(qty));
    receiptHead(vsp, printer, orderTime, [&] {
        textSettings(vsp);
        vsp.setFontBold(false);
        vsp.setFontSize(10);
        vsp.setTextAlign(6);
    });
    vsp.setFontName(QStringLiteral("Arial"));
    vsp.setFontSize(10);
    // Red from here through the item table, until the colour goes back to 0 ahead of the last
    // line.
    vsp.setTextColor(255);
    vsp.Paragraph(QStringLiteral(" 服務員代號: Pellunt."));
    vsp.setFontBold(true);
    vsp.setFontSize(18);
    vsp.setTextAlign(6);
    vsp.setTableBorder(3);
    itemTable(vsp, QStringLiteral("一二三四五_品項-口味備註(WIN7)"), QString::number(qty));
    vsp.setFontBold(false);
    vsp.setTextColor(0);
    vsp.setFontSize(8);
    vsp.Text(QStringLiteral("              [服務員: UserID]"));
    closeDocument(vsp);
}

void drawReceiptSample(printdoc::PrintControl& vsp, const QString& printer, int qty) {
    const QString orderTime = nowText(QStringLiteral("HH:mm:ss"));
    openDocument(vsp, printer, false, receiptTitle(qty));
    receiptHead(vsp, printer, orderTime, [&] {
        vsp.setFontBold(false);
        vsp.setFontSize(10);
        vsp.setTextAlign(6);
    });
    vsp.setFontName(QStringLiteral("Arial"));
    vsp.setFontSize(10);
    // A relative move: the position left by the buzzer line is read and 100 taken off, so 1500
    // becomes 1400.
    vsp.setCurrentY(vsp.CurrentY() - 100);
    vsp.Text(QStringLiteral(" 服務員代號: Pellunt.") + kCrLf);
    vsp.setFontBold(true);
    vsp.setFontName(QStringLiteral("Arial"));
    vsp.setFontSize(18);
    vsp.setTextAlign(6);
    vsp.setTableBorder(3);
    textSettings(vsp);
    itemTable(vsp, QStringLiteral("一二三四五六七八九_品項-價別"), QString::number(qty));
    // The remark row is a table call of its own because its font and colour differ from the item
    // row's, and both are taken from the control at the call.
    vsp.setFontName(printdoc::kFont8cpiRed);
    vsp.setTextColor(255);
    vsp.setFontSize(10);
    itemTable(vsp, QStringLiteral("口味/備註"), QString());
    vsp.setFontName(printdoc::kFont8cpi);
    // The colour has to be reset as well as the font, or the closing lines would still be printed
    // with the red text colour.
    vsp.setTextColor(0);
    vsp.setFontSize(8);
    vsp.Text(QStringLiteral(".") + kCrLf);
    vsp.setCurrentY(vsp.CurrentY() - 100);
    vsp.setFontName(QStringLiteral("Arial"));
    vsp.setFontBold(false);
    vsp.setFontSize(8);
    vsp.Text(QStringLiteral("              [服務員: UserID]"));
    closeDocument(vsp);
}

namespace {

// The size outlasts the line. The last line of labelPage1 relies on that and prints at 11, as do
// the margin lines of labelPage2 at 8.
void sizedLine(printdoc::PrintControl& vsp, double size, const QString& text) {
    vsp.setFontSize(size);
    vsp.Text(text + kCrLf);
}

const QString kSampleTable = QStringLiteral("測試桌-1");

void labelPage1(printdoc::PrintControl& vsp, const QString& printer) {
    sizedLine(vsp, 8, QStringLiteral("0001桌號:") + kSampleTable);
    sizedLine(vsp, 10, QStringLiteral("印表機名: ") + printer);
    sizedLine(vsp, 11, QStringLiteral("印單時間: ") + nowText(QStringLiteral("HH:mm")));
    vsp.Text(QStringLiteral("一二三四五六七八九十12345678") + kCrLf);
}

void labelPage2(printdoc::PrintControl& vsp) {
    sizedLine(vsp, 8, QStringLiteral("0002:") + kSampleTable);
    // Read with the printer selected and the document open, so the page shows the margins the
    // control reports for this very job.
    const std::pair<const char*, int> margins[] = {{"MarginTop:", vsp.MarginTop()},
                                                   {"MarginBottom:", vsp.MarginBottom()},
                                                   {"MarginLeft:", vsp.MarginLeft()},
                                                   {"MarginRight:", vsp.MarginRight()}};
    for (const auto& [label, value] : margins) vsp.Text(QLatin1String(label) + QString::number(value) + kCrLf);
}

void labelPage3(printdoc::PrintControl& vsp) {
    sizedLine(vsp, 10, QStringLiteral("0003:") + kSampleTable);
    sizedLine(vsp, 11, QStringLiteral("Font(11): 一二三四五"));
    sizedLine(vsp, 12, QStringLiteral("Font(12): 六七八九十"));
}

}  // namespace

void drawLabelSample(printdoc::PrintControl& vsp, const QString& printer) {
    openDocument(vsp, printer, true, QStringLiteral(".出菜條號: 9999"));
    // Alignment, font and weight are set once for all three pages; the page functions change only
    // the size.
    vsp.setTextAlign(6);
    vsp.setFontName(QStringLiteral("細明體"));
    vsp.setFontBold(false);
    labelPage1(vsp, printer);
    // Page breaks go between the pages only, as EndDoc finishes the last one.
    vsp.NewPage();
    labelPage2(vsp);
    vsp.NewPage();
    labelPage3(vsp);
    closeDocument(vsp);
}

bool installedExactly(printdoc::PrintControl& vsp, const QString& printer) {
    // No devices at all gives false. The comparison is case-sensitive, so "Kitchen" does not match
    // "kitchen".
    const int n = vsp.NDevices();
    for (int i = 0; i < n; ++i)
        if (vsp.Devices(i) == printer) return true;
    return false;
}

bool runTestSlip(printdoc::PrintControl& vsp, const QString& procName, const std::function<bool()>& draw) {
    try {
        // A false from draw itself is passed on as it is: the document is not abandoned and no box
        // appears.
        return draw();
    } catch (...) {
        // The box waits for the operator: leave nothing open behind it.
        abandonDocument(vsp);
        vsp.setDocName(os::programName());
        // Called inside the handler, while the caught exception is still the current one; only the
        // procedure name is handed over.
        ShowErrMsg(procName);
        return false;
    }
}

}  // namespace kp::render
