#pragma once
// A POS database for one test, opened as gCN with its dialect: an SQLite file
// made from db/sqlite.sql, or a database of its own on the private
// PostgreSQL server made from db/postgres.sql.

#include <QString>
#include <QVariantList>
#include <memory>

namespace kp::test {

class PosDb {
public:
    // The SQLite database "pos.db" in `folder`.
    static std::unique_ptr<PosDb> sqlite(const QString& folder);
    // A new database on the test server; nullptr when the server is not
    // configured (the caller skips, or fails under CI).
    static std::unique_ptr<PosDb> postgres();
    ~PosDb();

    const QString& connString() const { return connString_; }
    // Runs a statement on gCN.
    void exec(const QString& sql, const QVariantList& params = {});
    // The first column of the first row, as text ("" when no row).
    QString value(const QString& sql, const QVariantList& params = {});

private:
    PosDb() = default;
    QString connString_;
    QString serverConnString_;  // PostgreSQL: where the database was created
    QString dbName_;
};

// Why a PostgreSQL test cannot run, for GTEST_SKIP (or a failure under CI).
QString postgresMissingReason();

}  // namespace kp::test
