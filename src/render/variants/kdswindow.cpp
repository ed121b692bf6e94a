/*
 * Reads one item window from ORDERI and writes a mark on chosen rows of it. Both statements share
 * one WHERE text and one list of bound values, so marking applies the conditions of the reading
 * again. A row that was marked or changed in between drops out and is left alone.
 */
#include "render/variants/kdswindow.h"

#include "foundation/globals.h"
#include "foundation/sqlbind.h"
#include "platform/text/numbers.h"

#include <QStringList>

namespace kp::render {
namespace {

// A timestamp column cannot be compared with '' on PostgreSQL; where the
// column can hold text an empty text counts as no change too.
QString unchangedCondition() {
    return gDBType == QStringLiteral("PG_SQL") ? QStringLiteral(" AND UpdDate Is Null")
                                               : QStringLiteral(" AND (UpdDate Is Null OR UpdDate = '')");
}

QString windowConditions() {
    return QStringLiteral(" WHERE OPDate Is Null AND RNo >= ? AND RNo <= ? AND ItemName = ? AND KPort = ?"
                          " AND Left(ItemName, 1) <> '^' AND (KSMark Is Null OR KSMark = '') AND Qty > 0") +
           unchangedCondition();
}

// The order must follow the four question marks of windowConditions: first row number, last row
// number, item name, port.
QVariantList bound(const KdsWindowKeys& k) {
    return {k.beginRNo, k.endRNo, SQLParam(k.itemName), SQLParam(k.kPort)};
}

QString text(const db::Recordset& rs, const char* name) { return rs.field(QLatin1String(name)).text(); }
double number(const db::Recordset& rs, const char* name) { return kp::text::toNumber(text(rs, name)); }

KdsRow rowOf(const db::Recordset& rs) {
    KdsRow r;
    // The number passes through a double, which holds whole numbers exactly up to 2^53.
    r.RNo = static_cast<qint64>(number(rs, "RNo"));
    r.ItemName = text(rs, "ItemName");
    r.ItemType = text(rs, "ItemType");
    r.RefKPType = text(rs, "RefKPType");
    r.PriceCap = text(rs, "PriceCap");
    r.ServType = text(rs, "ServType");
    r.Remark = text(rs, "Remark");
    r.Price = number(rs, "Price");
    r.Qty = number(rs, "Qty");
    r.Amt = number(rs, "Amt");
    r.DelMark = number(rs, "DelMark");
    return r;
}

}  // namespace

std::vector<KdsRow> readKdsWindow(db::Connection& cn, const KdsWindowKeys& keys) {
    db::Recordset rs = cn.query(QStringLiteral("SELECT RNo, ItemName, ItemType, RefKPType, Price, PriceCap, ServType,"
                                               " Remark, Qty, Amt, DelMark FROM ORDERI") +
                                    windowConditions() + QStringLiteral(" ORDER BY RNo"),
                                bound(keys));
    std::vector<KdsRow> rows;
    const int n = rs.recordCount();
    for (int i = 0; i < n && !rs.eof(); ++i, rs.moveNext()) rows.push_back(rowOf(rs));
    return rows;
}

qint64 markKdsWindow(db::Connection& cn, const KdsWindowKeys& keys, const std::vector<qint64>& rnos,
                     const QString& mark) {
    // An empty list would give IN (), which is not valid SQL on PostgreSQL.
    if (rnos.empty()) return 0;
    QStringList marks;
    // Values bind by position: the mark for SET comes first, then the four window values, then the
    // row numbers. Three rows give eight values and IN (?,?,?).
    QVariantList params{mark};
    params << bound(keys);
    for (qint64 rno : rnos) {
        marks << QStringLiteral("?");
        params << rno;
    }
    return cn.execute(QStringLiteral("UPDATE ORDERI SET KSMark = ?") + windowConditions() +
                          QStringLiteral(" AND RNo IN (") + marks.join(u',') + u')',
                      params);
}

}  // namespace kp::render
