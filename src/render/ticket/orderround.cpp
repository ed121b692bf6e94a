/*
 * Runs bound queries on the POS tables and copies the fields into plain structs. The functions
 * that are handed a recordset start from its first row wherever it stood; readRNos and storedMark
 * also return it there, while readItemRows leaves it behind the rows it read. Database errors in
 * OrderRoundReader go up to the caller, whereas DbMenuLookup logs them and answers nullopt.
 */
#include "render/ticket/orderround.h"

#include "foundation/sqlbind.h"
#include "foundation/textlog.h"
#include "platform/text/numbers.h"
#include "platform/text/rawsafe.h"

namespace kp::render {
namespace {

QString text(const db::Recordset& rs, const char* name) { return rs.field(QLatin1String(name)).text(); }
// A text the ticket shows: control characters as they print nowhere.
QString shown(const db::Recordset& rs, const char* name) { return kp::text::rawSafe(text(rs, name)); }
// Goes by way of the field's text, so a number column and a text column holding digits are read
// alike.
double number(const db::Recordset& rs, const char* name) { return kp::text::toNumber(text(rs, name)); }

// Asked before reading a column that not every table or query delivers. Case does not count:
// BILLTIME is found as BillTime.
bool hasField(const db::Recordset& rs, const QString& name) {
    for (int i = 0; i < rs.fieldCount(); ++i)
        if (rs.fieldName(i).compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

}  // namespace

OrderRoundReader::OrderRoundReader(db::Connection& cn, QString lenFunction) : cn_(cn), len_(std::move(lenFunction)) {}

std::optional<OrderHeader> OrderRoundReader::header(const QString& orderPID) {
    // The column is trimmed so that an OrderPID stored with trailing blanks still matches; the
    // bound value is passed as given.
    db::Recordset rs = cn_.query(QStringLiteral(" SELECT *"
                                                " From ORDERH"
                                                " Where OPDate Is Null"
                                                "   AND RTRIM(OrderPID) = ?"),
                                 {SQLParam(orderPID)});
    if (rs.eof()) return std::nullopt;
    OrderHeader h;
    h.AreaNo = number(rs, "AreaNo");
    h.CheckNo = text(rs, "CheckNo");
    h.CustTotal = text(rs, "CustTotal");
    h.OrderPID = text(rs, "OrderPID");
    h.TblName = text(rs, "TblName");
    h.FileDate = text(rs, "FileDate");
    h.UpdDate = text(rs, "UpdDate");
    h.CustCount01 = number(rs, "CustCount01");
    h.CustCount02 = number(rs, "CustCount02");
    h.Remark = text(rs, "Remark");
    h.ServID = text(rs, "ServID");
    h.AreaNoText = text(rs, "AreaNo");
    if (hasField(rs, QStringLiteral("BillTime"))) h.BillTime = text(rs, "BillTime");
    return h;
}

QStringList OrderRoundReader::partnerTables(const QString& tblName, bool shortCheckNoOnly) {
    // The function name is the kind's own spelling, not data.
    const QString checkNoLength = shortCheckNoOnly ? QStringLiteral("   AND %1(CheckNo) <= 6 ").arg(len_) : QString();
    // The length condition is a complete AND clause with its own blanks, so the statement stays
    // valid when it is left out. Prefix and name are bound as one value: for table A1 the remark
    // must be "主:A1" and nothing more.
    db::Recordset rs = cn_.query(QStringLiteral("SELECT TblName, OrderPID, OrderAmt , 'V' "
                                                " From OrderH "
                                                " WHERE OPDate is NULL ") +
                                     checkNoLength +
                                     QStringLiteral("   AND Remark = ? "
                                                    " order by areano , tblno "),
                                 {SQLParam(QStringLiteral("主:") + tblName)});
    QStringList tables;
    const int n = rs.recordCount();
    for (int i = 0; i < n && !rs.eof(); ++i, rs.moveNext()) tables << text(rs, "TblName");
    return tables;
}

QString OrderRoundReader::areaRemark(double areaNo) {
    db::Recordset rs = cn_.query(QStringLiteral("Select * From TBLAREA WHERE AreaNo = ?"), {areaNo});
    // An area without a row and an area with an empty remark look the same to the caller.
    return rs.eof() ? QString() : text(rs, "Remark");
}

db::Recordset OrderRoundReader::query(const BoundQuery& q) { return cn_.query(q.sql, q.params); }

std::vector<ItemRow> readItemRows(db::Recordset& rs) {
    std::vector<ItemRow> rows;
    const int n = rs.recordCount();
    rs.moveFirst();
    // Looked up once, since the columns are the same for every row. Where one is absent, the row's
    // field keeps its default.
    const bool typed = hasField(rs, QStringLiteral("TypeNo"));
    const bool stored = hasField(rs, QStringLiteral("StoreID"));
    for (int i = 0; i < n && !rs.eof(); ++i) {
        ItemRow r;
        // Only the texts that get printed are made printable; ItemType, TypeNo and StoreID are
        // taken as stored.
        r.ItemName = shown(rs, "ItemName");
        r.Remark = shown(rs, "Remark");
        r.ItemType = text(rs, "ItemType");
        r.PriceCap = shown(rs, "PriceCap");
        if (typed) r.TypeNo = text(rs, "TypeNo");
        if (stored) r.StoreID = text(rs, "StoreID");
        r.Qty = number(rs, "Qty");
        r.Amt = number(rs, "Amt");
        r.Price = number(rs, "Price");
        rows.push_back(std::move(r));
        rs.moveNext();
    }
    return rows;
}

// Keeps one entry per row in recordset order, repeats included. The number passes through a
// double, which is exact for whole numbers up to 2^53.
RowsRead readRNos(db::Recordset& rs) {
    std::vector<qint64> rnos;
    const int n = rs.recordCount();
    rs.moveFirst();
    for (int i = 0; i < n && !rs.eof(); ++i, rs.moveNext())
        rnos.push_back(static_cast<qint64>(number(rs, "RNo")));
    rs.moveFirst();
    return RowsRead::of(std::move(rnos));
}

QString storedMark(db::Recordset& rs) {
    QString mark;
    const int n = rs.recordCount();
    rs.moveFirst();
    // The test on mark ends the walk at the first hit: marks "", "0012" and "0013" give "0012"
    // after two rows.
    for (int i = 0; i < n && !rs.eof() && mark.isEmpty(); ++i, rs.moveNext()) mark = text(rs, "KPMark");
    rs.moveFirst();
    return mark;
}

// Takes only the first row of the result. The fields are read inside the try as well, so a failing
// read is handled like a failing query. To the caller nullopt can mean no such item or an error;
// only the log tells which.
std::optional<MenuItemInfo> DbMenuLookup::first(const QString& sql, const QVariantList& params) {
    try {
        db::Recordset rs = cn_.query(sql, params);
        if (rs.eof()) return std::nullopt;
        return MenuItemInfo{text(rs, "Remark"), text(rs, "ItemCode")};
    } catch (...) {
        WriteErrLog(proc_);
        return std::nullopt;
    }
}

std::optional<MenuItemInfo> DbMenuLookup::byName(const QString& itemName) {
    // The order decides the answer when a name stands under several types: the row whose TypeNo
    // sorts first wins.
    return first(QStringLiteral("SELECT * FROM MENUITEM WHERE ItemName = ? ORDER BY TypeNo"), {SQLParam(itemName)});
}

std::optional<MenuItemInfo> DbMenuLookup::byType(double typeNo, const QString& itemName) {
    return first(QStringLiteral("SELECT * FROM MENUITEM WHERE TypeNo = ? AND ItemName = ?"),
                 {typeNo, SQLParam(itemName)});
}

}  // namespace kp::render
