#pragma once
// Stored-procedure calls on each database kind.

#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace kp::db {
class Connection;
}

namespace kp::db::procedures {

// The one procedure the system calls, "getNoNext" (code, qualifier) with the
// outputs "@pNoStr" and "@pNoNext". SQL Server runs the database's
// procedure; SQLite, which has none, draws from xxNO here. Any other name or
// kind raises kp::Error, as a missing procedure would.
QVariantMap call(Connection& c, const QString& name, const QVariantList& inputs);

}  // namespace kp::db::procedures
