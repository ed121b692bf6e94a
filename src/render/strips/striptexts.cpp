/*
 * Builds the header, time, item and footer texts as strings and table cells; settings come in as
 * arguments and nothing is printed here. For the item row, stripCaption() supplies the caption,
 * itemText() joins name, caption, price and marks, and itemRow() arranges the result and the
 * quantity into cells.
 */
#include "render/strips/striptexts.h"

#include "foundation/texthelpers.h"
#include "platform/text/numbers.h"
#include "render/strips/aloneaddon.h"

#include <QTime>

namespace kp::render {
namespace {

const QString kY = QStringLiteral("Y");
QString num(double v) { return text::shortestDecimal(v); }

}  // namespace

QString stripCaption(const QString& itemName, const QString& priceCap) {
    if (itemName.endsWith(u')') && (priceCap == QStringLiteral("例") || priceCap == QStringLiteral("小"))) return {};
    return priceCap;
}

QString headerKey(const StripRow& r, const HeaderKeyRules& rules) {
    if (rules.zento) {
        const qsizetype dash = r.OrderPID.indexOf(u'-');
        // "0412-37" gives "37"; an OrderPID without a dash is shown whole.
        const QString orderNo = dash < 0 ? r.OrderPID : r.OrderPID.mid(dash + 1);
        return QStringLiteral("桌號:") + r.TblName + QStringLiteral(" 單號:") + orderNo;
    }
    // The rules are tested in order, so either of the first two hides the order number even for a
    // table name that begins with 外帶.
    if (rules.HideTimeMark == kY || rules.HideTimeMark == QStringLiteral("P")) return r.TblName;
    if (rules.chkNoSeqNo == kY) return r.TblName;
    if (rules.KPItemNoSeqIN == kY) return r.TblName.left(2) == QStringLiteral("外帶") ? r.OrderPID : r.TblName;
    return r.OrderPID;
}

QString headerLine(const QString& kpName, const QString& printSNo, int splitCount, const QString& tableLabel,
                   const QString& key, const QString& joiner) {
    // For department K, strip 7, unit 2 and joiner "-" the line begins "K-7-2" and goes on with
    // the key; the table label appears on whole strips only.
    if (splitCount > 0)
        return kpName + joiner + printSNo + u'-' + QString::number(splitCount) + QStringLiteral("  ") + key;
    return kpName + joiner + printSNo + u' ' + tableLabel + u' ' + key;
}

std::optional<QString> servingTime(const QString& orderTime) {
    for (const char* fmt : {"H:mm:ss", "H:mm"}) {
        const QTime t = QTime::fromString(orderTime.trimmed(), QLatin1String(fmt));
        // addSecs() stays within the day: "23:50" becomes "00:05:00".
        if (t.isValid()) return t.addSecs(15 * 60).toString(QStringLiteral("HH:mm:ss"));
    }
    return std::nullopt;
}

QString orderTimeLine(const QString& orderTime, const QString& custTotal) {
    QString line = QStringLiteral("點單: ") + orderTime.left(5);
    if (text::toNumber(custTotal) > 0) line += QStringLiteral("           客數: ") + custTotal;
    return line;
}

QString printTimeLine(const QString& orderUser, const QString& now, const QString& label) {
    return AlignLeftB(QStringLiteral(" 點單: ") + orderUser, 20) + label + now;
}

// Base 炒飯, caption 大, Price 120 and KPPrintPrice "Y" give 炒飯-大(120). With KPPriceCapTail "Y" the
// text is 炒飯(120) and captionTail holds 大, for itemRow() to place.
ItemText itemText(const StripRow& r, const QString& base, const QString& caption, const QString& menuRemark,
                  const ItemTextOptions& opt) {
    ItemText t{base, {}};
    if (!caption.isEmpty()) {
        if (opt.KPPriceCapTail == kY) t.captionTail = caption;
        else t.text += u'-' + caption;
    }
    if (caption == QStringLiteral("時價") || opt.KPPrintPrice == kY) t.text += u'(' + num(r.Price) + u')';
    t.text += menuRemark;
    if (r.Amt == 0 && r.DelMark.toUpper() == QStringLiteral("F")) t.text += QStringLiteral("[招待]");
    return t;
}

QString wrappedRemark(const QString& remark) {
    return remark.isEmpty() ? QString() : QStringLiteral(" <") + remark + u'>';
}

TableRowOp itemRow(const StripRow& r, const ItemText& t, int splitCount, const ItemRowForm& form) {
    const QString& remark = form.remark;
    // Tested before the quantity because a listed add-on may be negative and would otherwise print
    // as a return.
    if (form.listed) {
        if (form.qtyFirst) return {QStringLiteral("^900|<2750;"), {listedQty(r), listedName(r)}};
        return {form.format, {listedName(r), listedQty(r)}};
    }
    if (r.Qty < 0)
        return {form.format,
                {QStringLiteral("[退]") + t.text + u' ' + remark + u' ' + num(r.Qty) +
                     (form.tailOnReturns ? t.captionTail : QString()),
                 QStringLiteral("[退]")}};
    if (r.Qty == 0) return {form.format, {QStringLiteral("[快]") + t.text + remark, QStringLiteral("快上")}};
    // For Qty 2 with the tail 大 the quantity cell reads 2大, on a unit strip 1大.
    const QString q = splitCount > 0 ? QStringLiteral("1") : num(r.Qty);
    const QString item = form.remarkOnOrders ? t.text + remark : t.text;
    if (form.qtyFirst) return {QStringLiteral("^900|<2750;"), {q + t.captionTail, item}};
    return {form.format, {item, q + t.captionTail}};
}

// Complements StripLayout::timeLine(): with chkKPortItemTime "Y" that line shows the guests and
// the footer the staff, otherwise the other way round.
QString footerText(const QString& opDate, const QString& chkKPortItemTime, const QString& orderUser,
                   const QString& custTotal) {
    const QString date = QStringLiteral(" (") + opDate + QStringLiteral(")  ");
    if (chkKPortItemTime == kY) return date + QStringLiteral("[人員: ") + orderUser + u']';
    return date + QStringLiteral("[客數: ") + custTotal + u']';
}

}  // namespace kp::render
