#pragma once
// What an SQLite connection needs beyond the Qt driver: the functions the
// system's SQL calls that SQLite lacks, and the declared column types.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

namespace kp::db::sqlite {

// Registers Left(text, n) and len(text) on this connection only; nothing is
// written into the database file.
void registerFunctions(const QSqlDatabase& db);

// Makes a statement that meets another connection's lock wait for it: as
// long as the lock is held when `commandTimeoutSec` is 0 (a command has no
// time-out, as on a server database), else at most that long. The waits go
// through the process clock.
void waitForLocks(const QSqlDatabase& db, int commandTimeoutSec);

// The statement as SQLite's parser takes it: LEFT is a keyword there, so a
// call "Left(" outside quotes becomes a call of the registered function by
// its quoted name. Nothing else changes.
QString adaptSql(const QString& sql);

// The declared type of each result column of an executed query ("" for an
// expression).
QStringList declaredTypes(const QSqlQuery& q);

}  // namespace kp::db::sqlite
