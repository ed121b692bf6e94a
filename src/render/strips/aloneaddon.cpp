#include "render/strips/aloneaddon.h"

namespace kp::render {

AddOnDish addOnDish(const db::Recordset& rs) {
    db::Recordset cursor = rs;
    const int n = cursor.recordCount();
    for (int i = 0; i < n; ++i) {
        cursor.movePrevious();
        if (cursor.bof()) break;
        const StripRow r = readStripRow(cursor);
        if (isAddOnType(r.ItemType) || isRuleRow(r.ItemName)) continue;
        return r.Qty < 0 ? AddOnDish::Returned : AddOnDish::Ordered;
    }
    return AddOnDish::OpensRound;
}

bool printsAsListed(const StripRow& row, AddOnDish dish) {
    if (!isAddOnType(row.ItemType) || row.Qty > 0) return false;
    return row.Qty == 0 || dish == AddOnDish::Ordered;
}

bool printsAsListed(const StripRow& row, const db::Recordset& rs) {
    if (!isAddOnType(row.ItemType) || row.Qty > 0) return false;
    return printsAsListed(row, row.Qty < 0 ? addOnDish(rs) : AddOnDish::Ordered);
}

bool listedUnder(const QString& headType, const QString& nextType, double nextQty) {
    return isAddOnType(nextType) && !(isAddOnType(headType) && nextQty < 0);
}

QString listedName(const StripRow& row) {
    return row.Remark.isEmpty() ? row.ItemName : row.ItemName + u'-' + row.Remark;
}

}  // namespace kp::render
