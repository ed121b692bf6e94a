/*
 * Copies the recordset's current row into a StripRow of plain values and classifies rows by type
 * and name. RowReader turns an absent column into an empty text and notes its name, so a lacking
 * column does not stop the strip. RNo is read apart from the others, since its absence is normal
 * for grouped rows.
 */
#include "render/strips/striprow.h"

#include "platform/text/numbers.h"
#include "platform/text/rawsafe.h"

#include <cmath>

namespace kp::render {
namespace {

bool hasField(const db::Recordset& rs, const QString& name) {
    for (int i = 0; i < rs.fieldCount(); ++i)
        if (rs.fieldName(i).compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

class RowReader {
public:
    RowReader(const db::Recordset& rs, QStringList* missing) : rs_(rs), missing_(missing) {}
    QString text(const char* name) const {
        const QString n = QLatin1String(name);
        // field() is asked only for a column that exists; a caller that passed no list gets the
        // empty text without a note.
        if (hasField(rs_, n)) return rs_.field(n).text();
        if (missing_) *missing_ << n;
        return {};
    }
    // A text the paper shows: control characters as they print nowhere.
    QString shown(const char* name) const { return kp::text::rawSafe(text(name)); }
    // Goes through text(), so a missing column is noted here too and comes out as 0.
    double number(const char* name) const { return kp::text::toNumber(text(name)); }

private:
    const db::Recordset& rs_;
    QStringList* missing_;
};

std::optional<qint64> wholeNumber(const QString& s) {
    if (!kp::text::isNumeric(s)) return std::nullopt;
    const double v = kp::text::toNumber(s);
    // "12.5" floors to 12 and is refused rather than cut, so a row is not marked under another
    // row's number.
    if (v != std::floor(v)) return std::nullopt;
    return kp::text::toWhole(v);
}

}  // namespace

bool isAddOnType(const QString& t) {
    return t == QStringLiteral("A1") || t == QStringLiteral("T1") || t == QStringLiteral("AN") ||
           t == QStringLiteral("TN");
}

bool isSetHead(const QString& t) { return t == QStringLiteral("S1") || t == QStringLiteral("SN"); }

bool isRuleRow(const QString& itemName) {
    return itemName == QStringLiteral("------") || itemName == QStringLiteral("---");
}

// Counts the unbroken run only: types A1, TN, S1, A1 after the item give 2. At the last row the
// count is 0.
int addOnRowsAfter(const db::Recordset& rs) {
    db::Recordset cursor = rs;
    int n = 0;
    for (cursor.moveNext(); !cursor.eof() && isAddOnType(readStripRow(cursor).ItemType); cursor.moveNext()) ++n;
    return n;
}

StripRow readStripRow(const db::Recordset& rs, QStringList* missing) {
    const RowReader r(rs, missing);
    StripRow row;
    row.OrderPID = r.shown("OrderPID");
    row.TblName = r.shown("TblName");
    row.OrderTime = r.text("OrderTime");
    row.ItemName = r.shown("ItemName");
    row.ItemType = r.text("ItemType");
    row.Qty = r.number("Qty");
    row.PriceCap = r.shown("PriceCap");
    row.Remark = r.shown("Remark");
    row.Amt = r.number("Amt");
    row.TypeNo = r.text("TypeNo");
    row.DelMark = r.text("DelMark");
    row.Price = r.number("Price");
    row.RefKPType = r.text("RefKPType");
    row.OrderUserID = r.shown("OrderUserID");
    // The grouped strip pass's rows stand for groups and have none.
    row.RNoText = hasField(rs, QStringLiteral("RNo")) ? rs.field(QStringLiteral("RNo")).text() : QString();
    row.RNo = wholeNumber(row.RNoText);
    return row;
}

// Reads the one column without building a StripRow, under the same whole-number rule as
// readStripRow().
std::optional<qint64> readRNo(const db::Recordset& rs) {
    if (!hasField(rs, QStringLiteral("RNo"))) return std::nullopt;
    return wholeNumber(rs.field(QStringLiteral("RNo")).text());
}

}  // namespace kp::render
