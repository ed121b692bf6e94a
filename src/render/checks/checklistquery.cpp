/*
 * Turns the sort mode and the options of a form into one SQL statement with its bound values.
 * checkListItemQuery picks the columns and keys of the mode, whereClause adds the filters shared
 * by the joined and type-ordered forms, and grouped adds the sums. A mode that is not known, or is
 * switched off by the form, ends in baseQuery, which has filters of its own. Text and values grow
 * together in a Builder, since the placeholders are matched by position.
 */
#include "render/checks/checklistquery.h"

#include "foundation/sqlbind.h"
#include "foundation/texthelpers.h"

namespace kp::render {
namespace {

// The left join keeps order rows that have no menu entry; their ItemNo is NULL. A TypeNo and
// ItemName pair must be unique in MenuItem, or the sums would count an order row twice.
const QString kMenuJoin = QStringLiteral(
    " From ORDERI i Left Join MenuItem mi "
    "   On i.TypeNo = mi.TypeNo and i.Itemname = mi.ItemName ");
// OrderUserID and Remark are not summed, so the keys of every grouped mode must name them.
const QString kSums = QStringLiteral(" , i.OrderUserID , i.Remark , Sum(Qty) as Qty , sum(Amt) as Amt ");

// Builds one statement and its bound values in the order they appear.
struct Builder {
    QString sql;
    QVariantList params;
    Builder& add(const QString& text) {
        sql += text;
        return *this;
    }
    // `text` must hold exactly one "?", or the later values move to the wrong placeholders.
    Builder& bind(const QString& text, const QVariant& value) {
        sql += text;
        params << value;
        return *this;
    }
};

QVariant pattern(const QString& prefix) { return SQLParam(prefix + u'%'); }

BoundQuery baseQuery(const CheckListQueryForm& f, const QString& orderPID, const QString& orderTime) {
    Builder b;
    b.add(QStringLiteral(" SELECT * From ORDERI Where OPDate Is Null"))
        .bind(QStringLiteral("   AND OrderPID = ?"), SQLParam(orderPID));
    // A whole order: every open row of every department and port.
    if (orderTime.isEmpty()) return {b.add(QStringLiteral("   ORDER BY FileDate, ListNo ")).sql, b.params};
    // The brackets around the OR matter: without them an "AK" row would match whatever its order
    // or round.
    if (f.deptPrefix)
        b.bind(QStringLiteral("   AND RefKPType like ?"), pattern(*f.deptPrefix));
    else
        b.add(QStringLiteral("   AND ( Left(RefKPType, 1) = 'K' "
                             "     OR RefKPType = 'AK' ) "));
    b.add(QStringLiteral("   AND KPort <> '補單' "
                         "   AND Left(ItemName, 1) <> '^' "))
        .bind(QStringLiteral("   AND OrderTime = ?"), SQLParam(orderTime))
        .add(QStringLiteral("   ORDER BY ListNO"));
    return {b.sql, b.params};
}

// The order, the round when there is one, the departments.
void whereClause(Builder& b, const CheckListQueryForm& f, const QString& orderPID, const QString& orderTime) {
    // Unlike baseQuery, this keeps the department filter for a whole order too; an empty round
    // time drops only the OrderTime condition.
    b.bind(QStringLiteral(" WHERE i.OrderPID = ?"), SQLParam(orderPID)).add(QStringLiteral("   AND i.OPDate Is Null"));
    if (!orderTime.isEmpty()) b.bind(QStringLiteral("   AND i.OrderTime = ?"), SQLParam(orderTime));
    if (f.deptPrefix)
        b.bind(QStringLiteral("   AND i.RefKPType like ?"), pattern(*f.deptPrefix));
    else
        b.add(QStringLiteral("   AND ( Left(i.RefKPType, 1) = 'K' "
                             "     OR i.RefKPType = 'AK' ) "));
    b.add(QStringLiteral("   AND Left(i.ItemName, 1) <> '^' "));
}

// `keys` serves as both grouping and sort order, so each selected column that is neither summed
// nor constant must be in it. Two rows alike in all keys with Qty 1 and 2 and Amt 100 and 200 come
// back as one with 3 and 300; a different Remark keeps them apart.
BoundQuery grouped(const CheckListQueryForm& f, const QString& orderPID, const QString& orderTime,
                   const QString& select, const QString& from, const QString& keys) {
    Builder b;
    b.add(select).add(kSums).add(from);
    whereClause(b, f, orderPID, orderTime);
    b.add(QStringLiteral(" Group by ") + keys + QStringLiteral(" Order by ") + keys);
    return {b.sql, b.params};
}

}  // namespace

BoundQuery checkListItemQuery(const CheckListQueryForm& f, const QString& orderPID, const QString& orderTime) {
    const QString& m = f.mode;
    const QString menuColumns = QStringLiteral(
        "Select i.StoreID, i.TypeNo, mi.ItemNo, i.ItemName , i.ItemType , i.Price , i.PriceCap, i.ServType, "
        "i.RefKPType ");
    if (m == QStringLiteral("Y")) {
        return grouped(f, orderPID, orderTime, menuColumns, kMenuJoin,
                       QStringLiteral("i.StoreID, i.TypeNO, mi.ItemNo, i.ItemName , i.ItemType , i.Price , "
                                      "i.PriceCap, i.ServType, i.RefKPType, i.OrderUserID , i.Remark"));
    }
    // Sorted much like "Y" but not grouped: every order row stays a row, with its own Qty and Amt.
    if (m == QStringLiteral("S")) {
        Builder b;
        b.add(menuColumns + QStringLiteral(" , i.OrderUserID , i.Remark , i.Qty , i.Amt ") + kMenuJoin);
        whereClause(b, f, orderPID, orderTime);
        b.add(QStringLiteral(" Order By i.StoreID, i.TypeNO, mi.ItemNo, i.ItemName , i.ItemType , i.Price "));
        return {b.sql, b.params};
    }
    // Reads ORDERI alone, so this result has no ItemNo from the menu.
    if (m == QStringLiteral("T")) {
        Builder b;
        b.add(QStringLiteral("Select i.*  From ORDERI i  "));
        whereClause(b, f, orderPID, orderTime);
        b.add(QStringLiteral(" Order By i.TypeNo, i.ListNo"));
        return {b.sql, b.params};
    }
    // The constant columns keep the names the other modes return and need no key. Price is not a
    // key either, so one item sold at two prices becomes a single row with price 0 and the summed
    // amount.
    if (f.groupedModes && m == QStringLiteral("II")) {
        const QString code = f.itemCodeInII ? QStringLiteral("i.itemcode, ") : QString();
        return grouped(f, orderPID, orderTime,
                       QStringLiteral("Select ") + code +
                           QStringLiteral("i.ItemName , i.ServType, i.RefKPType, 0 as price, '' as PriceCap, "
                                          "'' as StoreID , '' as TypeNo, '' as ItemType "),
                       kMenuJoin,
                       code + QStringLiteral("i.ItemName , i.ServType, i.RefKPType, i.OrderUserID , i.Remark "));
    }
    // The keys begin with ItemName, which sorts the list by name; StoreID and TypeNo come last and
    // only split equal names.
    if (f.groupedModes && m == QStringLiteral("NAME")) {
        return grouped(f, orderPID, orderTime,
                       QStringLiteral("Select i.StoreID, i.TypeNo, i.ItemName , i.ItemType , i.Price , i.PriceCap, "
                                      "i.ServType, i.RefKPType "),
                       kMenuJoin,
                       QStringLiteral("i.ItemName , i.ItemType , i.Price , i.PriceCap, i.ServType, i.RefKPType, "
                                      "i.OrderUserID , i.Remark, i.StoreID, i.TypeNO"));
    }
    return baseQuery(f, orderPID, orderTime);
}

// Walks the original text and not the output, so a "?" inside a value is left alone. A literal "?"
// in a statement would take the next value and shift the rest; the statements built above have
// none.
QString statementWithValues(const BoundQuery& q) {
    QString out;
    int next = 0;
    for (const QChar c : q.sql) {
        // A placeholder beyond the last value stays a "?".
        if (c == u'?' && next < q.params.size())
            out += SQLStr(q.params.at(next++));
        else
            out += c;
    }
    return out;
}

}  // namespace kp::render
