#pragma once
// ADO type classes for the columns of a query, and values brought to one
// form on every database kind.

#include <QMetaType>
#include <QString>
#include <QVariant>

namespace kp::db {

// From an SQLite declared column type ("DATETIME", "NUMERIC(12,2)", ...);
// 0 when the declaration says nothing (an expression column).
int typeFromDeclared(const QString& declared);
// From the type the driver gives a column.
int typeFromMeta(QMetaType type);
// A value as the recordset keeps it: dates, date-times and times stored as
// text (SQLite) become QDate, QDateTime and QTime; a time-zoned date-time is
// shown in local time; NULL becomes an invalid QVariant.
QVariant normalizeValue(int type, const QVariant& value, bool isNull);

}  // namespace kp::db
