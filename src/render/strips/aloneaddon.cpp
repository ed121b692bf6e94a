#include "render/strips/aloneaddon.h"

namespace kp::render {

bool dishReturned(const db::Recordset& rs) {
    db::Recordset cursor = rs;
    const int n = cursor.recordCount();
    for (int i = 0; i < n; ++i) {
        cursor.movePrevious();
        if (cursor.bof()) return false;
        const StripRow r = readStripRow(cursor);
        if (!isAddOnType(r.ItemType)) return r.Qty < 0;
    }
    return false;
}

bool printsAsListed(const StripRow& row, bool returned) {
    if (!isAddOnType(row.ItemType) || row.Qty > 0) return false;
    return row.Qty == 0 || !returned;
}

bool printsAsListed(const StripRow& row, const db::Recordset& rs) {
    if (!isAddOnType(row.ItemType) || row.Qty > 0) return false;
    return printsAsListed(row, row.Qty < 0 && dishReturned(rs));
}

QString listedName(const StripRow& row) {
    return row.Remark.isEmpty() ? row.ItemName : row.ItemName + u'-' + row.Remark;
}

}  // namespace kp::render
