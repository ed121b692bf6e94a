#pragma once
// The number table xxNO: one row per series (NoCode, NoBy) holding the
// number the next draw hands out.

#include <QDateTime>
#include <QString>

namespace kp::db {
class Connection;

// One draw inside one transaction: a new series draws 1 and stores NoNext 2;
// an existing one draws its NoNext and stores NoNext + 1. `now` is written
// as the series' change time (and creation time for a new one). Raises
// kp::Error when the table cannot be read or written.
qint64 drawFromNumberTable(Connection& c, const QString& code, const QString& by, const QDateTime& now);

// The number's text: the qualifier, then "-001" … "-999", then "1000" and up.
QString numberText(const QString& qualifier, qint64 number);

}  // namespace kp::db
