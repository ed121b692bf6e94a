#pragma once
// Values bound into SQL statements: the text SQLStr would have quoted,
// without the quotes, so a bound value matches what a literal would have.

#include <QString>
#include <QVariant>

namespace kp {

// The value as text, blanks trimmed (never NULL: a NULL gives "").
QString SQLParam(const QVariant& pvValue);

// The terms that find the open rows of one order round of one port, with
// three placeholders: OrderPID, OrderTime, KPort (bind them with SQLParam).
// The keys compare as the POS's SQL Server compares text, trailing blanks
// ignored, and a NULL OrderTime is the round "", as the queue groups it.
// OPDate stays a plain term, so the index on the open rows still serves.
// `alias` is empty or a table alias with its dot ("i.").
QString roundKeyTerms(const QString& alias = {});

}  // namespace kp
