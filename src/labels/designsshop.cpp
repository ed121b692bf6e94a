/*
 * Draws item labels in five shop layouts. For each copy drawShopDesign starts a page, has
 * labelTexts prepare the strings the layouts share, and hands them to the chosen layout together
 * with the call itself, from which the layout takes further fields. Most texts are placed at fixed
 * coordinates and do not depend on one another; order matters where a rule or a line begins at the
 * cursor, and where bold is switched on and off.
 */
#include "labels/designsshop.h"

#include "foundation/globals.h"
#include "foundation/texthelpers.h"
#include "labels/labelcall.h"
#include "labels/labeltexts.h"
#include "platform/os/clock.h"

namespace kp::labels {
namespace {

QString designName(ShopDesign d) {
    switch (d) {
        case ShopDesign::TMCOP40: return QStringLiteral("TMCOP40");
        case ShopDesign::WINP50A: return QStringLiteral("WINP50A");
        case ShopDesign::WINP35A: return QStringLiteral("WINP35A");
        case ShopDesign::XBTP40: return QStringLiteral("XBTP40");
        case ShopDesign::WINP40: return QStringLiteral("WINP40");
    }
    return {};
}

// What one label of the call shows.
struct Label {
    double n = 0;     // running number
    QString count;    // "n/m", behind "check-" when there is a check number
    QString name;     // the name line cut to 8 characters
    QString price;    // "$" and the price
    QString note;     // the note without the take-out word
    QString time;     // "MM/DD hh:mm"
};

// Called anew for each label, so the running number and the time belong to that label and not to
// the whole call.
Label labelTexts(const DesignCall& c, double n) {
    Label l;
    l.n = n;
    const QString running = runningText(n, c.pvTotalCount);
    // Check number 12 on the second of three labels gives "12-2/3", without a check number "2/3".
    l.count = c.pvCheckNo.isEmpty() ? running : c.pvCheckNo + u'-' + running;
    l.name = leftChars(nameLine(c), 8);
    l.price = u'$' + variantText(c.pvPrice);
    l.note = withoutTakeOut(c.pvItemNote);
    l.time = labelClock(QStringLiteral("MM/dd HH:mm"));
    return l;
}

// Bold is switched off again because the layouts print their other texts without setting it
// themselves.
void boldAt(printdoc::PrintControl& vsp, int x, int y, double size, const QString& s) {
    vsp.setFontBold(true);
    textAt(vsp, x, y, size, s);
    vsp.setFontBold(false);
}

// The note table: borderless, 10 pt, one row. The cells are data: a "|" or
// ";" in them prints as itself.
void noteTable(printdoc::PrintControl& vsp, int y, const QString& format, const QStringList& cells) {
    // The format gives alignment and width per column: "<1500|>550;" is a left-aligned column of
    // 1500 and a right-aligned one of 550. `cells` needs one text for each column.
    vsp.setCurrentY(y);
    vsp.setFontSize(10);
    vsp.setTableBorder(0);
    vsp.AddTableRows(format, {}, {cells});
}

QString orElse(const QString& s, const QString& fallback) { return s.isEmpty() ? fallback : s; }

void drawTMCOP40(printdoc::PrintControl& vsp, const LabelSettings& s, const DesignCall& c, const Label& l) {
    // The table stands at the top here, so an empty shop remark is not replaced by it further
    // down, as some other layouts do.
    textAt(vsp, 0, 30, 10, u' ' + c.pvTblName);
    boldAt(vsp, 1000, 30, 14, l.count);
    textAt(vsp, 0, 350, 11, l.name);
    textAt(vsp, 1670, 350, 12, l.price);
    noteTable(vsp, 650, QStringLiteral("<2050;"), {l.note});
    // The item remark is printed as the place of origin; the caption appears even when the remark
    // is empty.
    textAt(vsp, 0, 930, 9, QStringLiteral("產地:") + c.pvItemRemark);
    textAt(vsp, 0, 1150, 9, s.SlipRemark1);
    textAt(vsp, 1300, 1180, 7, l.time);
}

void drawWINP50A(printdoc::PrintControl& vsp, const LabelSettings& s, const DesignCall& c, const Label& l) {
    // The price and the bracketed table stand further right than in the other layouts, so this one
    // needs a wider label. Its shop remark is the one already in `settings`, since drawShopDesign
    // does not reload it for this layout.
    textAt(vsp, 0, 30, 10, CustName);
    boldAt(vsp, 1000, 30, 14, l.count);
    textAt(vsp, 2200, 50, 10, u'[' + c.pvTblName + u']');
    textAt(vsp, 0, 350, 11, l.name);
    textAt(vsp, 2050, 350, 12, l.price);
    noteTable(vsp, 650, QStringLiteral("<2050;"), {l.note});
    textAt(vsp, 0, 1120, 9, QStringLiteral("產地:") + c.pvItemRemark);
    textAt(vsp, 0, 1336, 9, s.SlipRemark1);
    textAt(vsp, 1800, 1336, 9, l.time);
}

void drawWINP35A(printdoc::PrintControl& vsp, const LabelSettings& s, const DesignCall& c, const Label& l) {
    textAt(vsp, 0, 30, 10, CustName);
    boldAt(vsp, 1000, 30, 14, l.count);
    // Must follow the count directly: a text placed between the two would move the beginning of
    // the rule.
    labelRule(vsp, 1950, 0);  // from where the count ends
    textAt(vsp, 0, 350, 11, l.name);
    textAt(vsp, 1670, 350, 12, l.price);
    noteTable(vsp, 650, QStringLiteral("<1950;"), {l.note});
    // Remark and table share one place, so the table is seen only when the shop has no remark.
    textAt(vsp, 0, 1150, 9, orElse(s.SlipRemark1, c.pvTblName));
    textAt(vsp, 1300, 1180, 7, l.time);
}

// The name alone, smaller as it grows; the caption goes into the note, and
// the note is printed as passed.
void drawXBTP40(printdoc::PrintControl& vsp, const LabelSettings& s, const DesignCall& c, const Label& l) {
    textAt(vsp, 0, 30, 7, CustName);
    boldAt(vsp, 1000, 30, 14, l.count);
    // Only the first two characters of the table are shown, under the shop's name and left of the
    // count.
    textAt(vsp, 500, 160, 8, u'[' + leftChars(c.pvTblName, 2) + u']');
    const qsizetype length = charCount(c.pvItemName);
    // Up to 8 characters print at 11 point, 9 and 10 at 10 point, longer names at 9. The name
    // comes from the call, not from the prepared text, which is cut to 8.
    textAt(vsp, 0, 350, length > 10 ? 9 : length > 8 ? 10 : 11, c.pvItemName);
    // Caption L with the note "/x" gives "[L]/x". Without a caption no empty brackets are printed.
    const QString note = c.pvPriceCap.isEmpty() ? c.pvItemNote : u'[' + c.pvPriceCap + u']' + c.pvItemNote;
    // Without a text no table is drawn; the texts below have fixed places and do not move up.
    if (!note.isEmpty()) noteTable(vsp, 650, QStringLiteral("<2050;"), {note});
    textAt(vsp, 1750, 900, 10, l.price);
    textAt(vsp, 0, 1150, 9, orElse(s.SlipRemark1, c.pvTblName));
    textAt(vsp, 1400, 1180, 7, l.time);
}

// The running number joins the table and time on the first line; the name
// goes on the line below it, and the price into the note table.
void drawWINP40(printdoc::PrintControl& vsp, const LabelSettings& s, const DesignCall& c, const Label& l) {
    QString first = c.pvTblName + u' ' + l.time + u'-';
    // Without a check number the line ends at the dash and the label shows no running number, as
    // the prepared count is not used in this layout.
    if (!c.pvCheckNo.isEmpty()) first += c.pvCheckNo + QStringLiteral(" 數") + runningText(l.n, c.pvTotalCount);
    textAt(vsp, 0, 50, 7, first + kLineEnd);
    labelRule(vsp, 2050, 50);
    vsp.setCurrentX(50);
    vsp.setFontSize(12);
    // Only X was set, so the name takes its height from where the first line and the rule left the
    // cursor.
    vsp.Text(l.name + kLineEnd);
    // The two columns add up to 2050, the width given to the rule above.
    noteTable(vsp, 567, QStringLiteral("<1500|>550;"), {l.note, l.price});
    textAt(vsp, 0, 1100, 11, orElse(s.SlipRemark1, u'[' + c.pvTblName + u']'));
}

void drawLabel(ShopDesign d, printdoc::PrintControl& vsp, const LabelSettings& s, const DesignCall& c, const Label& l) {
    switch (d) {
        case ShopDesign::TMCOP40: return drawTMCOP40(vsp, s, c, l);
        case ShopDesign::WINP50A: return drawWINP50A(vsp, s, c, l);
        case ShopDesign::WINP35A: return drawWINP35A(vsp, s, c, l);
        case ShopDesign::XBTP40: return drawXBTP40(vsp, s, c, l);
        case ShopDesign::WINP40: return drawWINP40(vsp, s, c, l);
    }
}

}  // namespace

bool drawShopDesign(ShopDesign design, printdoc::PrintControl& vsp, LabelSettings& settings, const DesignCall& c) {
    return runDesign(designName(design), [&] {
        // The layouts read the remark from `settings`, so reloading comes before the first label.
        // WINP50A prints what the caller passed in.
        if (design != ShopDesign::WINP50A) reloadSlipRemark(settings);
        vsp.setFontName(QStringLiteral("新細明體"));
        const int copies = copyCount(c.pvCount);
        const double printed = printedCount(c.pvPrintCount, false);
        // Numbering goes on after the labels already printed: with 4 printed, two copies become 5
        // and 6.
        for (int i = 1; i <= copies; ++i) {
            // Set again for every label, before its page begins.
            vsp.setTextAlign(6);
            const double n = printed + i;
            labelPage(vsp, n);
            vsp.setCurrentY(design == ShopDesign::WINP40 ? 50 : 30);
            vsp.setCurrentX(0);
            // WINP40 has no bold text and so does not pass through boldAt, which leaves bold off
            // in the other layouts.
            if (design == ShopDesign::WINP40) vsp.setFontBold(false);
            os::clock().doEvents();
            drawLabel(design, vsp, settings, c, labelTexts(c, n));
        }
    });
}

}  // namespace kp::labels
