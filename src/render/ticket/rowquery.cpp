/*
 * Builds the SQL text and bound values that read one order round from ORDERI; running them is left
 * to the caller. The texts share the round's key terms, and bound() supplies the matching values.
 * A sort mode only chooses among fixed texts: some merge equal rows and sum their quantity and
 * amount, others just reorder them, and an unknown mode gives no query, so the caller keeps the
 * rows it has.
 */
#include "render/ticket/rowquery.h"

#include "foundation/sqlbind.h"

namespace kp::render {
namespace {

// The values go in by position, so their order has to match the placeholders in roundKeyTerms.
QVariantList bound(const RoundKeys& k) {
    return {SQLParam(k.orderPID), SQLParam(k.orderTime), SQLParam(k.kPort)};
}

// The "i." prefix ties these terms to queries that name ORDERI as i; without it, columns found in
// both joined tables would be ambiguous.
const QString kRoundOf =
    QStringLiteral(" WHERE") + roundKeyTerms(QStringLiteral("i.")) + QStringLiteral("   AND Left(i.ItemName, 1) <> '^' ");

// A left join, so an item without a menu entry still reaches the kitchen, with a null ItemNo.
const QString kMenuJoin =
    QStringLiteral(" FROM ORDERI i LEFT JOIN MenuItem mi ON i.TypeNo = mi.TypeNo and i.Itemname = mi.ItemName ");

const QString kByMenuOrder = QStringLiteral(
    "i.StoreID, i.TypeNo, mi.ItemNo, i.ItemName, i.ItemType, i.Price, i.PriceCap, i.ServType, i.RefKPType, "
    "i.Remark");

// Rows merge only when all key columns agree: quantities 2 and 1 of one dish become one row of 3,
// but a differing remark keeps them apart. Plain columns in `select` must also stand in `keys`, or
// the GROUP BY is invalid.
QString groupedBy(const QString& select, const QString& from, const QString& keys) {
    return QStringLiteral("SELECT ") + select + QStringLiteral(", Sum(i.Qty) as Qty, sum(i.Amt) as Amt") + from +
           kRoundOf + QStringLiteral(" GROUP BY ") + keys + QStringLiteral(" ORDER BY ") + keys;
}

}  // namespace

// `orderBy` becomes part of the SQL text, not a bound value, so it has to be a list of column
// names.
BoundQuery itemRowsQuery(const RoundKeys& keys, const QString& orderBy) {
    return {QStringLiteral(" SELECT *"
                           " From ORDERI"
                           " WHERE") +
                roundKeyTerms() +
                QStringLiteral("   AND Left(ItemName, 1) <> '^' "
                               "   ORDER BY ") +
                orderBy,
            bound(keys)};
}

BoundQuery allRoundRowsQuery(const RoundKeys& keys, bool byType) {
    return {QStringLiteral(" SELECT * From ORDERI WHERE") + roundKeyTerms() + QStringLiteral(" ORDER BY ") +
                (byType ? QStringLiteral("TypeNo, ItemName") : QStringLiteral("ListNo")),
            bound(keys)};
}

std::optional<BoundQuery> sortModeQuery(const QString& mode, const RoundKeys& keys) {
    const QString plainFrom = QStringLiteral(" FROM ORDERI i ");
    QString sql;
    if (mode == QStringLiteral("Y") || mode == QStringLiteral("WK")) {
        sql = groupedBy(kByMenuOrder, kMenuJoin, kByMenuOrder);
    } else if (mode == QStringLiteral("II")) {
        // Price is no key here: 1 at 50 and 2 at 60 become one row of 3 with Price 0. The
        // constants keep the column names that the grouping drops.
        const QString keysII = QStringLiteral("i.itemcode, i.ItemName, i.ServType, i.RefKPType, i.Remark");
        sql = QStringLiteral("SELECT ") + keysII +
              QStringLiteral(", 0 as Price, '' as PriceCap, '' as itemtype, '' as StoreID, "
                             "Sum(i.Qty) as Qty, sum(i.Amt) as Amt") +
              plainFrom + kRoundOf + QStringLiteral(" GROUP BY ") + keysII + QStringLiteral(" ORDER BY ") + keysII;
    } else if (mode == QStringLiteral("NAME")) {
        // Without StoreID as a key, equal items of different stores merge; different prices still
        // stay apart.
        const QString keysName =
            QStringLiteral("i.ItemName, i.ItemType, i.Price, i.PriceCap, i.ServType, i.RefKPType, i.Remark");
        sql = QStringLiteral("SELECT ") + keysName +
              QStringLiteral(", '' as StoreID, Sum(i.Qty) as Qty, sum(i.Amt) as Amt") + plainFrom + kRoundOf +
              QStringLiteral(" GROUP BY ") + keysName + QStringLiteral(" ORDER BY ") + keysName;
    } else if (mode == QStringLiteral("G")) {
        const QString keysG =
            QStringLiteral("i.StoreID, i.ItemName, i.ItemType, i.Price, i.PriceCap, i.ServType, i.RefKPType, i.Remark");
        sql = groupedBy(keysG, plainFrom, keysG);
    } else if (mode == QStringLiteral("S")) {
        // Menu order without grouping: two equal rows stay two, each with its own quantity.
        sql = QStringLiteral("SELECT ") + kByMenuOrder + QStringLiteral(", i.Qty, i.Amt") + kMenuJoin + kRoundOf +
              QStringLiteral(" ORDER BY ") + kByMenuOrder;
    } else if (mode == QStringLiteral("T")) {
        // Selects whole rows, so columns the grouped modes lose, such as RNo and KSMark, remain.
        sql = QStringLiteral("SELECT i.*") + plainFrom + kRoundOf + QStringLiteral(" ORDER BY i.TypeNo, i.StoreID, i.ListNo");
    } else {
        return std::nullopt;
    }
    return BoundQuery{sql, bound(keys)};
}

std::optional<BoundQuery> list58SortQuery(const QString& mode, const RoundKeys& keys) {
    if (mode == QStringLiteral("T"))
        return BoundQuery{QStringLiteral("SELECT i.* FROM ORDERI i ") + kRoundOf + QStringLiteral(" ORDER BY i.TypeNo, i.ListNo"),
                          bound(keys)};
    // Modes are named one by one because sortModeQuery would also accept "WK", "II" and "NAME",
    // which get no re-query here.
    if (mode == QStringLiteral("Y") || mode == QStringLiteral("G") || mode == QStringLiteral("S"))
        return sortModeQuery(mode, keys);
    return std::nullopt;
}

}  // namespace kp::render
