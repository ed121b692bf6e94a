#pragma once
// The item row of a strip, read once when the strip starts: moving the
// recordset over the add-on rows afterwards does not change it.

#include "platform/db/recordset.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace kp::render {

struct StripRow {
    QString OrderPID;
    QString TblName;
    QString OrderTime;
    QString ItemName;
    QString ItemType;
    QString PriceCap;
    QString Remark;
    QString TypeNo;
    QString DelMark;
    QString RefKPType;
    QString OrderUserID;
    double Qty = 0;
    double Amt = 0;
    double Price = 0;
    // Absent for grouped rows (no such column) and for a value that is not
    // a whole number: such a row can never be marked.
    std::optional<qint64> RNo;
    QString RNoText;
};

// "A1", "T1", "AN" and "TN": add-ons that belong to the item before them.
bool isAddOnType(const QString& itemType);
// "S1" and "SN": a set whose add-on rows are listed under it.
bool isSetHead(const QString& itemType);
// "------" (a short rule) and "---" (a page break): rows that are no dish.
bool isRuleRow(const QString& itemName);

// How many add-on rows follow the current row, read through a cursor of its
// own.
int addOnRowsAfter(const db::Recordset& rs);

// The current row (NULL reads as "", numbers that are not numbers as 0).
// The texts it shows (order, table, name, caption, remark, staff) are made
// printable as rawSafe() makes them: a tab or line end typed into a remark
// is a blank on every strip and label, no control character a box.
// Columns the recordset lacks read as "" and are listed in `missing`, except
// RNo, which the grouped pass's rows do not have.
StripRow readStripRow(const db::Recordset& rs, QStringList* missing = nullptr);

// The current row's RNo; nullopt when it has none or it is not a number.
std::optional<qint64> readRNo(const db::Recordset& rs);

}  // namespace kp::render
