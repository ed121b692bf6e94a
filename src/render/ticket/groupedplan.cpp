/*
 * Reads the whole list into memory, then splits its rows between strips of their own and the
 * grouped query. A strip of its own is kept as a place in the list and a row count, so the list
 * must keep its order for as long as the plan is used.
 */
#include "render/ticket/groupedplan.h"

#include "render/strips/striprow.h"

namespace kp::render {
namespace {

// An item that prints a strip which folds the add-on rows after it.
bool takesAddOns(const StripRow& r, const QString& kpFire) {
    return !printsNoGroupedStrip(r.ItemName, r.Remark, kpFire) && r.Qty != 0;
}

}  // namespace

bool printsNoGroupedStrip(const QString& itemName, const QString& remark, const QString& kpFire) {
    if (isRuleRow(itemName)) return true;
    // With an empty kpFire a "^" remark holds nothing back.
    return !kpFire.isEmpty() && remark.left(1) == QStringLiteral("^");
}

std::vector<qint64> GroupedPlan::aloneRNos() const {
    std::vector<qint64> out;
    out.reserve(alone.size());
    for (const auto& [rno, rows] : alone) out.push_back(rno);
    return out;
}

GroupedPlan planGroupedStrips(db::Recordset& list, const QString& kpFire) {
    std::vector<StripRow> rows;
    const int n = list.recordCount();
    if (n > 0) list.moveFirst();
    for (int i = 0; i < n && !list.eof(); ++i, list.moveNext()) rows.push_back(readStripRow(list));
    if (n > 0) list.moveFirst();

    GroupedPlan plan;
    std::vector<qint64> grouped;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const StripRow& r = rows[i];
        // Skipped before it can take anything, so add-on rows behind such an item are met one by
        // one and print alone.
        if (!r.RNo) continue;
        const int position = static_cast<int>(i) + 1;
        if (isAddOnType(r.ItemType)) {
            plan.alone[*r.RNo] = {position, 1};
            continue;
        }
        std::size_t end = i + 1;
        if (takesAddOns(r, kpFire))
            while (end < rows.size() && isAddOnType(rows[end].ItemType)) ++end;
        if (end == i + 1) {
            grouped.push_back(*r.RNo);
            continue;
        }
        plan.alone[*r.RNo] = {position, static_cast<int>(end - i)};
        // Steps to the last row taken, and the loop's ++i goes on from there. With an item, two
        // add-ons and another item, the first is stored as {1, 3}, i becomes 2 and the next round
        // looks at the second item.
        i = end - 1;
    }
    plan.grouped = RowsRead::of(std::move(grouped));
    return plan;
}

}  // namespace kp::render
