#pragma once
// Reading one order round from the POS database: its order header, the
// partner tables of a merged table, the area remark, the item rows, and the
// menu look-ups of the ticket rows. Every value is bound, never spliced.

#include "platform/db/connection.h"
#include "render/rowsread.h"
#include "render/ticket/rowquery.h"
#include "render/ticket/ticketrows.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kp::render {

struct OrderHeader {
    double AreaNo = 0;
    QString CheckNo;
    QString CustTotal;
    QString OrderPID;
    QString TblName;
    QString FileDate;
    QString UpdDate;
    double CustCount01 = 0;
    double CustCount02 = 0;
    QString Remark;
    QString ServID;
    // As stored: an area number may be empty or not a number.
    QString AreaNoText;
    // "" where the table has no bill time.
    QString BillTime;
};

class OrderRoundReader {
public:
    // `lenFunction`: the kind's name of the text-length function.
    OrderRoundReader(db::Connection& cn, QString lenFunction);

    // The open order header; nullopt when there is none. Throws on a
    // database error.
    std::optional<OrderHeader> header(const QString& orderPID);
    // Tables of the still open orders whose remark names `tblName` as their
    // main table, in area and table order; with `shortCheckNoOnly` only
    // those whose check number has at most six characters.
    QStringList partnerTables(const QString& tblName, bool shortCheckNoOnly = true);
    // TBLAREA.Remark of the area; "" when the area has no row.
    QString areaRemark(double areaNo);
    db::Recordset query(const BoundQuery& q);

private:
    db::Connection& cn_;
    QString len_;
};

// The rows of a recordset from its first row, as the row loop reads them;
// at most its row count, ending at the first row that cannot be read.
// Names, captions and remarks come as rawSafe() makes them printable.
std::vector<ItemRow> readItemRows(db::Recordset& rs);

// The RNo of every row of the recordset; the recordset is left on its first
// row.
RowsRead readRNos(db::Recordset& rs);

// The round's stored ticket mark: the first non-empty KPMark of the
// recordset's rows ("" when none carries one). A row that joined the round
// after it printed may come first and has none yet; the round still prints
// under its number. The recordset is left on its first row.
QString storedMark(db::Recordset& rs);

// Menu look-ups on MENUITEM; a failing one is recorded under the calling
// procedure's name and finds nothing.
class DbMenuLookup final : public MenuLookup {
public:
    explicit DbMenuLookup(db::Connection& cn, QString procName = QStringLiteral("PrintKPort"))
        : cn_(cn), proc_(std::move(procName)) {}
    std::optional<MenuItemInfo> byName(const QString& itemName) override;
    std::optional<MenuItemInfo> byType(double typeNo, const QString& itemName) override;

private:
    std::optional<MenuItemInfo> first(const QString& sql, const QVariantList& params);
    db::Connection& cn_;
    QString proc_;
};

}  // namespace kp::render
