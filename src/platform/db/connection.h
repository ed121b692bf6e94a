#pragma once
// The one database connection of the system, opened from the ADO-style
// connection string the settings file holds. It stands in for the classic
// ADO connection: it reports its provider and connection string the way ADO
// did, so the SQL dialect is still chosen from the original text.

#include "platform/db/recordset.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <memory>

class QSqlQuery;

namespace kp::db {

enum class Kind { None, SQLite, PostgreSQL, ODBC, SQLServer };

struct OpenOptions {
    int connectTimeoutSec = 9;
    int commandTimeoutSec = 0;  // 0: statements run as long as they need
    bool readOnly = false;
};

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the connection; raises kp::Error (password masked) on failure.
    // A string naming SQLite3 opens an existing file only, never creates one;
    // Jet and Oracle strings fail: this system has no driver for them.
    void open(const QString& connString, const OpenOptions& options = {});
    void close();
    bool isOpen() const;

    // True once a command failed because the connection itself is gone (the
    // server restarted, the network dropped): every later command would fail
    // too until `reopen` succeeds.
    bool lost() const;
    // The number of the last time a connection of this process was lost (0
    // when this one never was): each outage has its own, so its
    // consequences can be told from the next one's.
    int outage() const;
    // Opens the connection again with the string and options of the last
    // `open`; raises kp::Error when it cannot (the connection then stays
    // closed and lost).
    void reopen();

    Kind kind() const;
    // The provider name as ADO reported it ("MSDASQL.1", "SQLOLEDB.1", ...).
    QString provider() const;
    // The connection string as ADO reported it after opening: the provider
    // first, the original items after it, passwords left out.
    QString connectionString() const;
    // Where the data lives, for display: host and database, or the file.
    QString dataSource() const;

    // Runs a statement with `?` placeholders bound to `params`; returns the
    // number of rows it changed.
    qint64 execute(const QString& sql, const QVariantList& params = {});
    // Runs a query; all rows are fetched and the statement is released.
    Recordset query(const QString& sql, const QVariantList& params = {});
    // The same for a statement run again and again (a number draw, the
    // queue poll): on a server it is prepared once and kept for the life of
    // the connection, so each run is one round trip. `sql` is fixed text.
    Recordset queryPrepared(const QString& sql, const QVariantList& params = {});

    // Calls a stored procedure with its input values; returns its output
    // parameters by name ("@pNoStr", ...). On SQLite, which has no
    // procedures, the connection itself answers "getNoNext".
    QVariantMap callProcedure(const QString& name, const QVariantList& inputs);

    // Transactions. On SQLite a transaction takes the write lock at once
    // (BEGIN IMMEDIATE), so two writers never both read before writing.
    void begin();
    void commit();
    void rollback();

    class Transaction {
    public:
        explicit Transaction(Connection& c) : c_(c) { c_.begin(); }
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void commit();

    private:
        Connection& c_;
        bool done_ = false;
    };

    struct Impl;

private:
    void endTransaction(bool keep);
    void noteFailure();
    Recordset fetchAll(QSqlQuery& q);
    std::unique_ptr<Impl> d_;
};

}  // namespace kp::db
