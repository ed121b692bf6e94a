#include "render/variants/esclines.h"

#include "foundation/texthelpers.h"
#include "platform/text/numbers.h"
#include "platform/text/rawsafe.h"
#include "render/strips/aloneaddon.h"

namespace kp::render {
namespace {

QString qtyText(double qty) { return text::shortestDecimal(qty); }

// A strip prints two lines of 20 characters of its item line.
constexpr qsizetype kStripLine = 20;

// The first `n` UTF-16 units of `s`, one fewer where the cut would split a
// surrogate pair.
QString leftWhole(const QString& s, qsizetype n) {
    if (n <= 0) return {};
    if (n < s.size() && s[n - 1].isHighSurrogate() && s[n].isLowSurrogate()) --n;
    return s.left(n);
}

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

QString escStripItemLine(const StripRow& row, bool dishReturned) {
    QString caption = text::rawSafe(row.PriceCap);
    // A size already in the name's parentheses is not repeated.
    if (text::rawSafe(row.ItemName).endsWith(u')') && (caption == QStringLiteral("例") || caption == QStringLiteral("小")))
        caption.clear();
    QString name = escItemName(row.ItemName, row.ItemType);
    const bool returned =
        row.Qty < 0 && !printsAsListed(row, dishReturned ? AddOnDish::Returned : AddOnDish::Ordered);
    const QString head = returned ? QStringLiteral("[退] ") : QString();
    const QString quantity =
        returned ? u' ' + qtyText(row.Qty) + QStringLiteral("份!") : QStringLiteral(" x") + qtyText(row.Qty);
    const QString tail = (caption.isEmpty() ? QString() : u'-' + caption) + quantity;
    // Only two lines print: a long name gives way, so that the size caption
    // and the quantity (a return's "份!" with it) stay whole on the paper.
    const qsizetype room = 2 * kStripLine - head.size() - tail.size();
    if (name.size() > room) name = leftWhole(name, room);
    return head + name + tail;
}

EscStripLines escStripLines(const QString& itemLine) {
    const QString first = leftWhole(itemLine, kStripLine);
    const QString rest = itemLine.mid(first.size());
    return {AlignLeftB(first, 40), leftWhole(rest, 2 * kStripLine - first.size())};
}

}  // namespace kp::render
