// The head of a check list: the title, the order note, the header lines and
// the column heading.

#include "foundation/globals.h"
#include "platform/os/clock.h"
#include "platform/printdoc/fontface.h"
#include "platform/printdoc/printcontrol.h"
#include "platform/text/numbers.h"
#include "render/checks/checklistjob.h"
#include "render/checks/listtimes.h"
#include "render/ticketsettings.h"

namespace kp::render {
namespace {

const QString kY = QStringLiteral("Y");
const QString kArial = QStringLiteral("Arial");

// Looks at the first two characters only, so "外帶-03" counts as take-out.
bool isTakeOut(const QString& orderPID) {
    const QString head = orderPID.left(2);
    return head == QStringLiteral("外賣") || head == QStringLiteral("外帶") || head == QStringLiteral("外送");
}

// The MELVO title's own colour switches: one blank, back to Arial.
ColorSwitch titleSwitch(int color) {
    // The colour also picks the font: any value but 0 takes the red one.
    return {color, color ? printdoc::kFont8cpiRed : printdoc::kFont8cpi, 8, QStringLiteral(" "), 200};
}

}  // namespace

void CheckListJob::drawTitle(const QString& title) {
    vsp_.setTextAlign(6);
    // A red area leaves the list red until a red row switches back.
    if (areaRemark_ == QStringLiteral("RED")) redMarker(vsp_, 8);
    // A margin setting other than 0 replaces the default top: with 0 and a KPortTopY of 200, the
    // title starts at 300. Set after the red marker, so the title's place does not depend on where
    // the marker left the current line.
    vsp_.setCurrentY(s_.lblTopMarginKP2 != 0 ? qRound(s_.lblTopMarginKP2) : 100 + s_.KPortTopY);
    vsp_.setCurrentX(qRound(s_.TMXLT));

    marker(QStringLiteral("11."));
    const QString line = p_.titleWord + title;
    // A take-out title is red and never bold, whatever the bold setting. The switch back to black
    // also ends the red that a red area began above.
    if (isTakeOut(a_.orderPID)) {
        vsp_.setFontBold(false);
        colorSwitch(vsp_, redSwitch(8, 250));
        vsp_.setFontSize(17);
        vsp_.setFontBold(false);
        vsp_.Paragraph(line);
        colorSwitch(vsp_, blackSwitch(8, 300));
        return;
    }
    vsp_.setFontSize(17);
    vsp_.setFontBold(p_.boldFromSetting && s_.KPListFontBold == kY);
    vsp_.Paragraph(line);
}

void CheckListJob::drawMelvoTitle(const QString& title) {
    // Keeps titleRed_ in step with the switches sent, and sets Arial again because a switch
    // changes the font.
    const auto titleRed = [&](bool on) {
        colorSwitch(vsp_, titleSwitch(on ? 255 : 0));
        vsp_.setFontName(kArial);
        titleRed_ = on;
    };
    vsp_.setFontName(kArial);
    vsp_.setTextAlign(6);
    vsp_.setLineSpacing(110);
    setIntegerSetting(vsp_, 50);
    titleRed_ = false;
    if (areaRemark_ == QStringLiteral("RED")) titleRed(true);
    vsp_.setCurrentY(s_.lblTopMarginKP2 != 0 ? qRound(s_.lblTopMarginKP2) : 100 + s_.KPortTopY);
    vsp_.setCurrentX(qRound(s_.TMXLT));

    marker(QStringLiteral("11."));
    if (isTakeOut(a_.orderPID)) {
        titleRed(true);
        vsp_.setFontBold(false);
        vsp_.setFontSize(17);
        vsp_.Paragraph(p_.titleWord + title);
    } else {
        vsp_.setFontSize(17);
        vsp_.setFontBold(s_.KPListFontBold == kY);
        // Here the title argument is not printed: the title word stands alone, and the table name
        // follows on its own line, larger, bold and red.
        vsp_.Paragraph(p_.titleWord);
        if (!titleRed_) titleRed(true);
        vsp_.setFontSize(20);
        vsp_.setFontBold(true);
        vsp_.Paragraph(QStringLiteral("  ") + header_.TblName);
    }
    // Both branches arrive here in red, so the lines below start black even for a red area, unlike
    // after drawTitle with a table order.
    if (titleRed_) titleRed(false);
}

void CheckListJob::drawOrderNote() {
    marker(QStringLiteral("12."));
    // The note and the guest line are independent; either can print without the other.
    if (!orderNote_.isEmpty()) {
        vsp_.setLineSpacing(110);
        vsp_.setFontSize(11);
        vsp_.setCurrentY(vsp_.CurrentY() + 30);
        vsp_.Paragraph(QStringLiteral("   .") + orderNote_ + u'.');
    }
    if (customer("FALMO")) {
        vsp_.setFontSize(12);
        // Four adults and two children give "[大人: 4位, 小孩: 2位]"; with no children the second part
        // is left out.
        QString guests = QStringLiteral("[大人: ") + text::shortestDecimal(header_.CustCount01) + QStringLiteral("位");
        if (header_.CustCount02 > 0)
            guests += QStringLiteral(", 小孩: ") + text::shortestDecimal(header_.CustCount02) + QStringLiteral("位");
        vsp_.Paragraph(guests + u']');
    }
}

void CheckListJob::drawHeaderLines() {
    marker(QStringLiteral("13."));
    // The three forms exclude each other, and this test comes first: an English head wins over the
    // customer's own time lines below. Both early returns also skip marker 14.
    if (p_.head == CheckListProfile::Head::English) {
        vsp_.setFontSize(15);
        vsp_.Paragraph(QStringLiteral(" Guest: ") + header_.CustTotal);
        vsp_.Paragraph(QStringLiteral(" Table: ") + header_.TblName);
        vsp_.Paragraph(QStringLiteral(" Server: ") + staff_);
        // The time is the order's, cut to "18:30" from "18:30:15", while the date is the clock's
        // at printing.
        vsp_.Paragraph(QStringLiteral(" Time: ") + a_.orderTime.left(5) + QStringLiteral("  ") +
                       os::clock().now().date().toString(QStringLiteral("yyyy/MM/dd")));
        return;
    }
    if (customer("ZENTO")) {
        vsp_.setFontSize(12);
        vsp_.setLineSpacing(110);
        vsp_.Paragraph(QStringLiteral("點餐時間: ") + hhColonMm(a_.orderTime));
        vsp_.Paragraph(QStringLiteral("出餐時間: ") + hhColonMm(a_.orderTime, 15));
        return;
    }
    vsp_.setFontSize(10);
    if (p_.head == CheckListProfile::Head::Melvo) {
        vsp_.setLineSpacing(120);
        setIntegerSetting(vsp_, 50);
    } else {
        vsp_.setLineSpacing(110);
    }
    // Either setting at "Y" drops the whole line, the POS number included.
    if (s_.chkNoSeqNo != kY && HideCheckNo != kY)
        vsp_.Paragraph(QStringLiteral(" 單 號: ") + number_ + QStringLiteral("     POS: ") + POSID);
    vsp_.Paragraph(QStringLiteral(" 點 單: ") + a_.orderTime.left(5) + QStringLiteral("    人員: ") + staff_.left(10));
    vsp_.Paragraph(QStringLiteral(" 客 數: ") + header_.CustTotal);
    marker(QStringLiteral("14."));
}

void CheckListJob::drawColumnHeading() {
    ruleAcross();
    vsp_.setFontBold(false);
    vsp_.setTableBorder(0);
    // The English list has no heading row: the first item follows the rule.
    if (p_.head == CheckListProfile::Head::English) return;
    // The widths go with those in drawItemCells. With amounts, 2050 + 650 here and 2120 + 580
    // there both put the amount column at 2700; change them together or the heading no longer
    // stands over its figures.
    if (noAmounts())
        vsp_.AddTableRows(QStringLiteral("<2650|>900"), {}, {{QStringLiteral("      品名"), QStringLiteral("數量")}});
    else
        vsp_.AddTableRows(QStringLiteral("<2050|^650|>880"), {},
                          {{QStringLiteral("      品名"), QStringLiteral("數量"), QStringLiteral("金額")}});
    vsp_.setFontBold(false);
    ruleAcross();
    vsp_.setCurrentY(vsp_.CurrentY() + 100);
    // drawRows sets no line spacing itself, so this value carries on into the item rows. The
    // English list returns before this and keeps the spacing it had.
    vsp_.setLineSpacing(110);
    marker(QStringLiteral("15."));
}

}  // namespace kp::render
