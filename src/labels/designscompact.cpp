/*
 * Draws small labels on a print control in one of three layouts. drawCompactDesign does its work
 * inside runDesign: it reloads the shop remark, takes up the running number after the labels
 * already printed and starts a page for each copy before the layout draws on it. The layouts let
 * most lines follow one another from the control's cursor, so the order of their position, size
 * and text calls matters.
 */
#include "labels/designscompact.h"

#include "foundation/globals.h"
#include "foundation/texthelpers.h"
#include "labels/labelcall.h"
#include "labels/labeltexts.h"
#include "platform/os/clock.h"
#include "platform/text/numbers.h"

namespace kp::labels {
namespace {

QString designName(CompactDesign d) {
    switch (d) {
        case CompactDesign::WINP35: return QStringLiteral("WINP35");
        case CompactDesign::WINP35_NSP: return QStringLiteral("WINP35_NSP");
        case CompactDesign::WINP25D: return QStringLiteral("WINP25D");
    }
    return {};
}

// Both global settings must match for the price to be left out. WINP25D does not ask and prints
// its price either way.
bool pricesHidden() { return ProdAPP == QStringLiteral("Y") && DateSep == QStringLiteral("-"); }

// A numeric check number zero-padded to `digits`; any other text as passed.
QString checkNoText(const QString& checkNo, int digits) {
    return text::isNumeric(checkNo) ? text::zeroPad(text::toNumber(checkNo), digits) : checkNo;
}

// The label's top: cursor at (x, y), bold off, one event pump.
void startAt(printdoc::PrintControl& vsp, int x, int y) {
    vsp.setCurrentY(y);
    vsp.setCurrentX(x);
    vsp.setFontBold(false);
    os::clock().doEvents();
}

// The line end lets the next text begin on a new line; Text without it leaves the next text on the
// same line, as for the caption in WINP25D.
void printLine(printdoc::PrintControl& vsp, double size, const QString& s) {
    vsp.setFontSize(size);
    vsp.Text(s + kLineEnd);
}

// Exactly 22 characters still get 11 point; from 23 on it is 10.
double itemSize(const QString& item) { return charCount(item) > 22 ? 10 : 11; }

void drawWINP35(printdoc::PrintControl& vsp, const LabelSettings& s, const DesignCall& c, double n) {
    startAt(vsp, 0, 0);
    QString header = labelClock(QStringLiteral("HH:mm")) + u'-';
    // Check number 12 on the second of three labels adds "12 數.2/3". Without a check number the
    // header stops at the dash and shows no running number.
    if (!c.pvCheckNo.isEmpty()) header += c.pvCheckNo + QStringLiteral(" 數.") + runningText(n, c.pvTotalCount);
    if (CustApp == QStringLiteral("TOSK")) header += leftChars(c.pvTblName, 2);
    printLine(vsp, 8, header);
    labelRule(vsp, 1600, 50);

    const QString note = withoutTakeOut(c.pvItemNote);
    QString item = nameLine(c);
    if (!note.isEmpty()) item += QStringLiteral(" [") + note + u']';
    // Measured before the price is added, so an item of 20 characters stays at 11 point however
    // long the price makes the line.
    const double size = itemSize(item);
    if (!pricesHidden()) item += QStringLiteral(" $") + variantText(c.pvPrice);
    printLine(vsp, size, item);

    if (s.SlipRemark1.isEmpty()) {
        // The check number joins only a table name of at most 5 characters: table A1 with check
        // number 7 gives "[A1-007]".
        const bool plain = c.pvCheckNo.isEmpty() || charCount(c.pvTblName) > 5;
        const QString foot = plain ? c.pvTblName : c.pvTblName + u'-' + checkNoText(c.pvCheckNo, 3);
        // Measured up from the page height, so the foot keeps its distance from the bottom edge on
        // labels of different height.
        textAt(vsp, 0, vsp.PageHeight() - 300, 11, u'[' + foot + u']');
    } else {
        textAt(vsp, 0, vsp.PageHeight() - 220, 8, AlignLeftB(s.SlipRemark1, 20));
    }
}

void drawWINP35_NSP(printdoc::PrintControl& vsp, const LabelSettings& s, const DesignCall& c, double n) {
    startAt(vsp, 0, 0);
    QString header = u'[' + labelClock(QStringLiteral("HH:mm")) + QStringLiteral("] ");
    if (!c.pvCheckNo.isEmpty()) header += c.pvCheckNo + QStringLiteral("  數.") + runningText(n, c.pvTotalCount);
    printLine(vsp, 8, header);
    labelRule(vsp, 1700, 50);

    QString item = nameLine(c);
    if (!c.pvItemNote.isEmpty()) item += QStringLiteral(" [") + c.pvItemNote + u']';
    // Three cases: with hidden prices the item stands alone; a long item takes the price behind it
    // in 10 point; a short one leaves room for a line with the count at height 800, which takes
    // the place of the price.
    if (pricesHidden()) {
        printLine(vsp, itemSize(item), item);
    } else if (charCount(item) > 22) {
        printLine(vsp, 10, item + QStringLiteral(" $") + variantText(c.pvPrice));
    } else {
        printLine(vsp, 11, item);
        vsp.setCurrentY(800);
        printLine(vsp, 11, QStringLiteral("份數:") + AlignRightB(c.pvCount, 12));
    }
    const QString foot = s.SlipRemark1.isEmpty() ? u'[' + c.pvTblName + u']' : AlignLeftB(s.SlipRemark1, 20);
    // The foot has a fixed height, however many lines the item took.
    vsp.setCurrentY(1100);
    vsp.setFontSize(8);
    vsp.Text(foot);
}

void drawWINP25D(printdoc::PrintControl& vsp, const DesignCall& c) {
    // Begins well below the top edge. X is set back to 20 before each new line to keep a common
    // left edge.
    startAt(vsp, 20, 780);
    vsp.setFontSize(9);
    vsp.Text(QStringLiteral("單號: "));
    printLine(vsp, 8, checkNoText(c.pvCheckNo, 4));
    vsp.setCurrentX(20);
    printLine(vsp, 9, StoreID);
    vsp.setCurrentX(20);
    printLine(vsp, 10, nameLine(c));
    // A note that begins with the separator loses it: "/加蛋/去冰" prints as "加蛋/去冰".
    const QString note = c.pvItemNote.startsWith(u'/') ? c.pvItemNote.mid(1) : c.pvItemNote;
    if (!note.isEmpty()) {
        // The note moves up 30 towards the item; the same 30 are added again after it, so the gap
        // before the price does not shrink.
        vsp.setCurrentY(vsp.CurrentY() - 30);
        vsp.setCurrentX(20);
        printLine(vsp, 7, note);
        vsp.setCurrentY(vsp.CurrentY() + 30);
    }
    vsp.setCurrentX(20);
    vsp.setFontSize(9);
    vsp.Text(u'$' + variantText(c.pvPrice) + QStringLiteral("元"));
}

}  // namespace

bool drawCompactDesign(CompactDesign design, printdoc::PrintControl& vsp, LabelSettings& settings, const DesignCall& c) {
    return runDesign(designName(design), [&] {
        // Comes before the loop because the layouts read the remark from `settings`; the caller's
        // object is changed.
        reloadSlipRemark(settings);
        const double printed = printedCount(c.pvPrintCount, true);
        // The one-label design prints its count and draws one label.
        const int copies = design == CompactDesign::WINP35_NSP ? 1 : copyCount(c.pvCount);
        // With 2 labels printed before and 3 copies, n runs 3, 4, 5. WINP35_NSP makes one pass,
        // numbered one above the printed count.
        for (int i = 1; i <= copies; ++i) {
            const double n = printed + i;
            labelPage(vsp, n);
            switch (design) {
                case CompactDesign::WINP35: drawWINP35(vsp, settings, c, n); break;
                case CompactDesign::WINP35_NSP: drawWINP35_NSP(vsp, settings, c, n); break;
                case CompactDesign::WINP25D: drawWINP25D(vsp, c); break;
            }
        }
    });
}

}  // namespace kp::labels
