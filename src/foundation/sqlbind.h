#pragma once
// Values bound into SQL statements: the text SQLStr would have quoted,
// without the quotes, so a bound value matches what a literal would have.

#include <QString>
#include <QVariant>

namespace kp {

// The value as text, blanks trimmed (never NULL: a NULL gives "").
QString SQLParam(const QVariant& pvValue);

}  // namespace kp
