#include "render/variants/esclines.h"

#include "foundation/texthelpers.h"
#include "platform/text/numbers.h"
#include "platform/text/rawsafe.h"

namespace kp::render {
namespace {

QString qtyText(double qty) { return text::shortestDecimal(qty); }

}  // namespace

QString escItemName(const QString& itemName, const QString& itemType) {
    const QString name = text::rawSafe(itemName);
    if (itemType == QStringLiteral("S2") || itemType == QStringLiteral("SX")) return QStringLiteral(" -") + name;
    if (isAddOnType(itemType)) return QStringLiteral(" (") + name + QStringLiteral(") ");
    return name;
}

QString escRowLine(const ItemRow& row) {
    QString line = escItemName(row.ItemName, row.ItemType);
    const QString caption = text::rawSafe(row.PriceCap);
    if (!caption.isEmpty()) line += u'-' + caption;
    return line + QStringLiteral(" x") + qtyText(row.Qty);
}

QString escRemarkLine(const ItemRow& row) {
    const QString remark = text::rawSafe(row.Remark);
    return remark.isEmpty() ? QString() : QStringLiteral("  ->") + remark;
}

QString escStripItemLine(const StripRow& row) {
    QString caption = text::rawSafe(row.PriceCap);
    // A size already in the name's parentheses is not repeated.
    if (text::rawSafe(row.ItemName).endsWith(u')') && (caption == QStringLiteral("例") || caption == QStringLiteral("小")))
        caption.clear();
    QString name = escItemName(row.ItemName, row.ItemType);
    if (!caption.isEmpty()) name += u'-' + caption;
    if (row.Qty < 0) return QStringLiteral("[退] ") + name + u' ' + qtyText(row.Qty) + QStringLiteral("份!");
    return name + QStringLiteral(" x") + qtyText(row.Qty);
}

EscStripLines escStripLines(const QString& itemLine) {
    return {AlignLeftB(itemLine.left(20), 40), itemLine.size() > 20 ? itemLine.mid(20, 20) : QString()};
}

}  // namespace kp::render
