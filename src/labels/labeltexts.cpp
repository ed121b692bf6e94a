#include "labels/labeltexts.h"

#include "platform/os/clock.h"
#include "platform/text/numbers.h"
#include "render/unitcap.h"

#include <cmath>

namespace kp::labels {

QString labelNumber(double v) { return text::shortestDecimal(QString::number(v, 'g', 15).toDouble()); }

qsizetype charCount(const QString& s) { return s.toUcs4().size(); }

QString leftChars(const QString& s, int n) {
    qsizetype end = 0;
    for (int k = 0; k < n && end < s.size(); ++k)
        end += s[end].isHighSurrogate() && end + 1 < s.size() && s[end + 1].isLowSurrogate() ? 2 : 1;
    return s.left(end);
}

QString withoutTakeOut(QString note) {
    note.remove(QStringLiteral("外帶"));
    if (note.startsWith(u'/')) note.remove(0, 1);
    return note;
}

QString labelClock(const QString& format) { return os::clock().now().toString(format); }

double readTblSeq(const db::Recordset& rs) { return text::toNumber(rs.field(QStringLiteral("TblSeq")).text()); }

ItemKind itemKind(double qty, int splitCount) {
    if (qty < 0) return ItemKind::Return;
    if (qty == 0) return ItemKind::Rush;
    return splitCount > 0 ? ItemKind::Unit : ItemKind::Single;
}

bool listsAddOns(ItemKind kind) { return kind != ItemKind::Rush; }

std::optional<render::UnitShare> listingUnit(ItemKind kind, double itemQty, int splitCount) {
    if (kind != ItemKind::Unit) return std::nullopt;
    const std::optional<int> units = render::unitCount(itemQty);
    if (!units) return std::nullopt;
    return render::UnitShare{*units, splitCount};
}

ItemTexts itemTexts(const render::StripRow& row, bool showPrices) {
    ItemTexts t;
    t.name = row.ItemName;
    if (!row.PriceCap.isEmpty()) t.name += u'-' + row.PriceCap;
    if (row.PriceCap == QStringLiteral("時價")) t.name += u'(' + labelNumber(row.Price) + u')';
    if (row.Amt == 0 && row.DelMark.toUpper() == QStringLiteral("F")) t.name.prepend(QStringLiteral("[招待]"));
    if (!row.Remark.isEmpty()) t.remark = u'[' + row.Remark + u']';
    if (showPrices) {
        t.unitPrice = u'$' + labelNumber(row.Price);
        t.amount = u'$' + labelNumber(row.Amt);
    }
    t.qty = row.Qty;
    return t;
}

QString ItemTexts::returnLine() const {
    return QStringLiteral("[退]") + name + u' ' + labelNumber(std::abs(qty)) + QStringLiteral("份") + remark;
}

QString ItemTexts::rushLine() const { return QStringLiteral("[快]") + name + remark; }

QString ItemTexts::unitLine() const { return name + remark + u' ' + unitPrice; }

QString ItemTexts::singleLine() const { return name + u'x' + labelNumber(qty) + remark + u' ' + amount; }

}  // namespace kp::labels
