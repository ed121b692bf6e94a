/*
 * Folds the rows of a window into variants with summed quantities, and turns each variant into the
 * cells of a table row. Grouping comes first; the name and cell builders work on its results.
 */
#include "render/variants/kdsvariants.h"

#include "platform/text/numbers.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace kp::render {
namespace {

// Rows merge only when all seven fields agree, so a different price or remark gives a line of its
// own. Quantity and amount stay out because they are summed.
auto keyOf(const KdsRow& r) {
    return std::tuple(r.ItemName, r.ItemType, r.RefKPType, r.Price, r.PriceCap, r.ServType, r.Remark);
}

}  // namespace

std::vector<KdsVariant> groupKdsVariants(const std::vector<KdsRow>& rows) {
    // The map also sets the printing order: variants come out sorted by the key's fields, not in
    // the order of the rows.
    std::map<decltype(keyOf(KdsRow{})), KdsVariant> byKey;
    for (const KdsRow& r : rows) {
        auto [it, added] = byKey.try_emplace(keyOf(r));
        KdsVariant& v = it->second;
        // Filled by position, so the values must keep the order of KdsVariant's fields; the three
        // zeros start the sums below.
        if (added) v = {r.ItemName, r.ItemType, r.RefKPType, r.PriceCap, r.ServType, r.Remark, r.Price, 0, 0, 0};
        v.Qty += r.Qty;
        v.Amt += r.Amt;
        v.deducted += r.DelMark;
    }
    std::vector<KdsVariant> out;
    out.reserve(byKey.size());
    for (auto& [key, v] : byKey) out.push_back(std::move(v));
    return out;
}

// A name A with caption 大 and remark R gives "A-大 [R]"; a caption of 時價 also shows the price, as
// in "A-時價(120)".
QString kdsItemName(const KdsVariant& v) {
    QString name = v.ItemName;
    if (!v.PriceCap.isEmpty()) name += u'-' + v.PriceCap;
    if (v.PriceCap == QStringLiteral("時價")) name += u'(' + text::shortestDecimal(v.Price) + u')';
    if (!v.Remark.isEmpty()) name += QStringLiteral(" [") + v.Remark + u']';
    if (!v.ServType.isEmpty()) name = u'[' + v.ServType + u']' + name;
    return name;
}

QStringList kdsRowCells(const KdsVariant& v, const QString& layout) {
    const QString name = kdsItemName(v);
    // The deduction applies to the quantity alone: 5 with 2 deducted shows 3, while the amount
    // stays the full sum.
    const QString qty = text::shortestDecimal(v.Qty - v.deducted);
    if (layout == QStringLiteral("ORDER")) return {name, qty, text::shortestDecimal(v.Amt)};
    if (layout == QStringLiteral("KPAlertQty"))
        return {v.PriceCap == QStringLiteral("SET") ? qty + QStringLiteral(" *") : qty, name};
    return {name, qty};
}

}  // namespace kp::render
