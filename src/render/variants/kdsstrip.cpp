/*
 * Prints one strip for a window of rows of one item and marks those rows with the strip's number.
 * print() selects the printer, reads the window, draws a number, prints, and marks last, each
 * stage running only if the one before succeeded. The rows read at the start serve both the
 * printed table and the marking, so the two cover the same rows. The number and the layout are
 * kept in members, which the drawing methods read.
 */
#include "render/variants/kdsstrip.h"

#include "foundation/dbconnect.h"
#include "foundation/globals.h"
#include "foundation/textlog.h"
#include "platform/os/clock.h"
#include "platform/text/numbers.h"
#include "render/ticketrenderer.h"
#include "render/printconventions.h"
#include "render/papernumber.h"
#include "render/printstep.h"
#include "render/ticket/portslipseries.h"
#include "render/ticket/tablehead.h"
#include "render/ticket/ticketrows.h"
#include "render/variants/onedocument.h"
#include "render/variants/printerchoice.h"

namespace kp::render {
namespace {

const QString kProc = QStringLiteral("PrintKDSitem");
const QString kArial = QStringLiteral("Arial");
const QString kCrLf = QStringLiteral("\r\n");

double rowSize(const QString& layout) { return layout == QStringLiteral("ORDER") ? 13 : KPFontSize; }

}  // namespace

KdsStrip::KdsStrip(TicketRenderer& renderer, KdsWindowKeys keys, QString printer)
    : w_(renderer), vsp_(renderer.vsp()), k_(std::move(keys)), printer_(std::move(printer)) {}

bool KdsStrip::print(QString& ksMark) {
    if (!selectVariantPrinter(w_, printer_, kProc)) return false;
    os::clock().doEvents();
    const Outcome o = readWindow();
    // An empty window returns true here, before a number is drawn, so it uses up none of the
    // series.
    if (o != Outcome::Print) return o == Outcome::Done;
    const NumberSeries series = KDSStripSeries(k_.kPort, gOPDateYMD);
    const std::optional<qint64> no = drawPaperNumber(series.NoCode, series.NoBy);
    if (!no) return false;
    // Padded to four digits, so 7 becomes "0007"; this text is printed, stored as the mark and
    // returned to the caller.
    number_ = text::zeroPad(static_cast<double>(*no), 4);
    // Taken once, so that the table head, the row format and the row cells all follow the same
    // layout.
    layout_ = w_.KPortFORM();
    // The rows are marked only after the strip printed; a strip that fails leaves them unmarked
    // and ksMark untouched.
    return strip() && mark(ksMark);
}

KdsStrip::Outcome KdsStrip::readWindow() {
    // A window that cannot be read is not an empty one: the caller hears of it.
    if (!printStep(kProc, [&] { rows_ = readKdsWindow(requireCN(), k_); })) return Outcome::Refused;
    return rows_.empty() ? Outcome::Done : Outcome::Print;
}

bool KdsStrip::strip() {
    printStep(kProc, [&] { vsp_.setPreview(false); });
    // Both drawing methods run inside the one document, heading first, since each continues from
    // the position the last output left.
    return printOneDocument(vsp_, kProc, QStringLiteral(".KDS菜條號: ") + number_, [&] {
        head();
        rows();
    });
}

void KdsStrip::head() {
    const int lineWidth = w_.settings().KPortLineWidth;
    printStep(kProc, [&] {
        setIntegerSetting(vsp_, 50);
        vsp_.setLineSpacing(110);
        vsp_.setTextAlign(0);
        vsp_.setFontBold(true);
        vsp_.setFontSize(16);
        vsp_.setCurrentX(300);
        vsp_.Text(k_.kPort + QStringLiteral("  ") + number_ + kCrLf);
    });
    printStep(kProc, [&] {
        vsp_.setFontBold(false);
        vsp_.setFontSize(10);
        vsp_.setTextAlign(6);
        vsp_.Text(QStringLiteral(" 印單時間:") + os::clock().now().toString(QStringLiteral("HH:mm:ss")) + kCrLf);
        vsp_.setCurrentY(vsp_.CurrentY() + 50);
        ruleLine(vsp_, lineWidth);
    });
    printStep(kProc, [&] {
        const TableHead h = tableHeadFor(layout_);
        vsp_.setFontName(kArial);
        vsp_.setTableBorder(0);
        // The size has to be set before the table row is added, as the head is drawn with the font
        // in force at that moment.
        vsp_.setFontSize(h.fontSize);
        vsp_.AddTableRows(h.format, {}, {h.cells});
        ruleLine(vsp_, lineWidth);
        vsp_.setCurrentY(vsp_.CurrentY() + 50);
    });
}

void KdsStrip::rows() {
    printStep(kProc, [&] {
        vsp_.setTableBorder(0);
        vsp_.setTextAlign(6);
        vsp_.setFontSize(rowSize(layout_));
        vsp_.setFontBold(false);
    });
    // The format and the cells from kdsRowCells() are chosen by the same layout and must agree in
    // their columns: "ORDER" has three cells, the other layouts two.
    const QString format = orderTicketRowProfile().bodyFormat(layout_);
    double total = 0;
    for (const KdsVariant& v : groupKdsVariants(rows_)) {
        // Variants of 3 and 2, with 1 deducted from the second, are listed as 3 and 1 while the
        // footer shows 5.
        total += v.Qty;  // before any deduction
        printStep(kProc, [&] { vsp_.AddTableRows(format, {}, {kdsRowCells(v, layout_)}); });
    }
    printStep(kProc, [&] {
        ruleLine(vsp_, w_.settings().KPortLineWidth);
        vsp_.setCurrentY(vsp_.CurrentY() + 50);
        vsp_.Text(QStringLiteral("  <") + gOPDate + QStringLiteral("> 共") + text::shortestDecimal(total) +
                  QStringLiteral("項"));
        vsp_.setFontSize(12);
        const double minLen = w_.settings().KPSlipMinLen;
        // A short strip is brought up to the minimum length by moving the position down: with a
        // minimum of 5000, text ending at 3200 moves to 5000, and text ending at 6000 stays.
        if (vsp_.CurrentY() <= minLen) vsp_.setCurrentY(static_cast<int>(minLen));
    });
}

bool KdsStrip::mark(QString& ksMark) {
    // The strip is out: its number goes back even when the rows cannot be
    // marked (they may print again, which the log line explains).
    ksMark = number_;
    // The marking receives the numbers of the rows that were read for this strip, along with the
    // window's keys.
    std::vector<qint64> rnos;
    rnos.reserve(rows_.size());
    for (const KdsRow& r : rows_) rnos.push_back(r.RNo);
    if (printStep(kProc, [&] { markKdsWindow(requireCN(), k_, rnos, number_); })) return true;
    WriteLog(QStringLiteral("KDS菜條標記失敗:") + k_.itemName + QStringLiteral(" RNo:") + QString::number(k_.beginRNo) +
             u'-' + QString::number(k_.endRNo) + QStringLiteral(" 菜條號:") + number_);
    // False although the strip is on paper; ksMark, set above, still gives the caller its number.
    return false;
}

}  // namespace kp::render
