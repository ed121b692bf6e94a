/*
 * Builds each statement as text with "?" marks and its values in a second list, so both have to
 * grow in the same order. The round's terms and the list of RNos are appended by shared helpers,
 * which the two SELECTs and the UPDATE use alike. A grouped strip goes through two steps:
 * groupNumber copies the group's column values out of a row of groupedStripQuery, and numberUpdate
 * later turns them into the conditions of the UPDATE.
 */
#include "render/ticket/stripqueries.h"

#include "foundation/sqlbind.h"

#include <QStringList>
#include <algorithm>
#include <iterator>

namespace kp::render {
namespace {

// The columns a group is told apart by, in menu order; a row that prints
// alone is a group of its own through its ItemRNo.
const QString kGroupColumns = QStringLiteral(
    "g.StoreID, g.OrderUserID, g.OrderTime, g.TypeNo, g.ItemNo, g.ItemName, g.ItemType, g.Price, g.PriceCap, "
    "g.ServType, g.RefKPType, g.Remark, g.KSMark, g.DelMark, g.ItemRNo");

// The ORDERI columns a group is told apart by (OrderTime is one of the keys).
const char* const kMarkColumns[] = {"StoreID",  "OrderUserID", "TypeNo",    "ItemName", "ItemType", "Price",
                                    "PriceCap", "ServType",    "RefKPType", "Remark",   "KSMark",   "DelMark"};

// `alias` brings its own dot ("i.") or is empty. The values for these terms come from bound(), so
// the two have to be changed together.
QString roundOf(const QString& alias) {
    return QStringLiteral(" WHERE") + roundKeyTerms(alias);
}

QVariantList bound(const RoundKeys& k) { return {SQLParam(k.orderPID), SQLParam(k.orderTime), SQLParam(k.kPort)}; }

// "AND RNo IN (?, ...)" over the rows read, bound; no row when none was read.
void restrictToRows(const RowsRead& rows, const QString& alias, QString& sql, QVariantList& params) {
    // An empty "IN ()" is no valid SQL, and leaving the condition out would let in the whole
    // round; "1 = 0" keeps the statement valid and matches nothing.
    if (rows.rnos.empty()) {
        sql += QStringLiteral(" AND 1 = 0");
        return;
    }
    QStringList marks;
    for (const qint64 rno : rows.rnos) {
        marks << QStringLiteral("?");
        params << rno;
    }
    sql += QStringLiteral(" AND %1RNo IN (%2)").arg(alias, marks.join(u','));
}

// The result points into kMarkColumns, or to its end for an unknown name, so a caller can write
// the array's own text into the SQL instead of the name it was given.
const char* const* groupColumn(const QString& name) {
    return std::find_if(std::begin(kMarkColumns), std::end(kMarkColumns),
                        [&](const char* column) { return name == QLatin1String(column); });
}

}  // namespace

bool isGroupColumn(const QString& name) { return groupColumn(name) != std::end(kMarkColumns); }

BoundQuery groupedStripQuery(const RoundKeys& keys, const RowsRead& grouped, const std::vector<qint64>& alone) {
    BoundQuery q{QStringLiteral("SELECT ") + kGroupColumns +
                     QStringLiteral(", Max(g.OrderPID) AS OrderPID, Max(g.TblName) AS TblName,"
                                    " Sum(g.Qty) AS Qty, Sum(g.Amt) AS Amt"
                                    " FROM (SELECT i.StoreID, i.OrderUserID, i.OrderTime, i.TypeNo, mi.ItemNo,"
                                    " i.ItemName, i.ItemType, i.Price, i.PriceCap, i.ServType, i.RefKPType, i.Remark,"
                                    " i.KSMark, i.DelMark, i.OrderPID, i.TblName, i.Qty, i.Amt, "),
                 {}};
    // No row prints alone: the condition is "1 = 1 AND 1 = 0".
    q.sql += QStringLiteral("CASE WHEN 1 = 1");
    // These marks stand in the select list, ahead of the WHERE, so the RNos of `alone` are bound
    // before the round's keys. With `alone` = {7} the column is 7 for that row and NULL for the
    // others, which lets the others fall together.
    restrictToRows(RowsRead::of(alone), QStringLiteral("i."), q.sql, q.params);
    q.sql += QStringLiteral(" THEN i.RNo END");
    q.sql += QStringLiteral(" AS ItemRNo"
                            " FROM ORDERI i LEFT JOIN MenuItem mi"
                            "   ON i.TypeNo = mi.TypeNo and i.Itemname = mi.ItemName") +
             roundOf(QStringLiteral("i.")) + QStringLiteral("   AND Left(i.ItemName, 1) <> '^' ");
    q.params << bound(keys);
    // The lone rows have to be among the rows selected as well; with `grouped` alone in the list,
    // the CASE above would have nothing to mark. Their RNos are therefore bound twice, once on
    // each side of the keys.
    std::vector<qint64> printed = grouped.rnos;
    printed.insert(printed.end(), alone.begin(), alone.end());
    restrictToRows(RowsRead::of(std::move(printed)), QStringLiteral("i."), q.sql, q.params);
    q.sql += QStringLiteral(") g GROUP BY ") + kGroupColumns + QStringLiteral(" ORDER BY ") + kGroupColumns;
    return q;
}

BoundQuery listOrderQuery(const RoundKeys& keys, const RowsRead& rows) {
    BoundQuery q{QStringLiteral(" SELECT * From ORDERI") + roundOf(QString()) +
                     QStringLiteral("   AND Left(ItemName, 1) <> '^' "),
                 bound(keys)};
    restrictToRows(rows, QString(), q.sql, q.params);
    q.sql += QStringLiteral(" ORDER BY ListNO");
    return q;
}

// The RNos kept are those of all the grouped rows, not of this group: the column values narrow
// them down. ItemNo is not among these values because it comes from MenuItem, and the UPDATE
// touches ORDERI alone.
UnstoredNumber groupNumber(const RowsRead& grouped, const db::Recordset& group, const QString& mark) {
    UnstoredNumber n{mark, grouped.rnos, {}};
    for (const char* column : kMarkColumns) {
        const db::Field f = group.field(QLatin1String(column));
        n.group.push_back({QLatin1String(column), f.isNull() ? QVariant() : f.value()});
    }
    return n;
}

std::optional<BoundQuery> numberUpdate(const RoundKeys& keys, const UnstoredNumber& n, bool onlyEmpty) {
    if (n.group.empty() && n.rnos.empty()) return std::nullopt;
    // Values follow the marks from left to right: the number, the round's keys where they are
    // used, the group's values that are not NULL, then the RNos.
    BoundQuery q{QStringLiteral("UPDATE ORDERI SET KSMark = ?"), {SQLParam(n.number)}};
    // Here the RNos are known not to be empty and name the rows by themselves; "1 = 1" just gives
    // the following AND a condition to join. A group needs the round's terms, since its columns
    // hold no OrderTime.
    if (n.group.empty() && !onlyEmpty) {
        q.sql += QStringLiteral(" WHERE 1 = 1");
    } else {
        q.sql += roundOf(QString());
        q.params << bound(keys);
    }
    for (const UnstoredNumber::Column& c : n.group) {
        // Only the fixed grouping columns name a column: a name read back
        // from elsewhere never reaches the statement.
        const char* const* known = groupColumn(c.name);
        if (known == std::end(kMarkColumns)) return std::nullopt;
        // In SQL "= NULL" is not true even for NULL, so a NULL group value needs "Is Null", which
        // takes no parameter.
        if (c.value.isNull()) {
            q.sql += QStringLiteral(" AND %1 Is Null").arg(QLatin1String(*known));
        } else {
            q.sql += QStringLiteral(" AND %1 = ?").arg(QLatin1String(*known));
            q.params << c.value;
        }
    }
    if (onlyEmpty) q.sql += QStringLiteral(" AND (KSMark Is Null OR KSMark = '')");
    restrictToRows(RowsRead::of(n.rnos), QString(), q.sql, q.params);
    return q;
}

}  // namespace kp::render
