/*
 * Opens a database through Qt's SQL module, runs statements on it and turns driver failures into
 * kp::Error. The connection string is resolved to a target, whose kind then decides how text is
 * adapted, values are bound, columns are typed and transactions are started. Queries read their
 * rows into memory and finish the statement before returning a Recordset. A failed statement
 * outside a transaction leads to a probe, which marks the connection lost if the server no longer
 * answers; reopen() then repeats the last open(). Prepared statements belong to the connection and
 * must go before it closes.
 */
#include "platform/db/connection.h"

#include "platform/core/error.h"
#include "platform/db/procedures.h"
#include "platform/db/sqlerror.h"
#include "platform/db/sqlitefuncs.h"
#include "platform/db/target.h"
#include "platform/db/typeclass.h"

#include <QSqlDatabase>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <atomic>
#include <map>

namespace kp::db {

struct Connection::Impl {
    QString name;  // the Qt connection name; empty while closed
    Target target;
    // What the last open was given, for reopen.
    QString connString;
    OpenOptions options;
    bool lost = false;
    int outage = 0;
    bool inTransaction = false;
    std::map<QString, QSqlQuery> prepared;  // by SQL text; emptied before the connection closes

    // The false argument keeps Qt from opening the connection as a side effect of looking it up.
    QSqlDatabase db() const { return QSqlDatabase::database(name, false); }
};

namespace {

// Qt keeps connections in a registry by name, and adding a name already in use replaces the older
// connection, so every open takes a fresh number.
QString nextConnectionName() {
    static std::atomic<int> counter{0};
    return QStringLiteral("kp-db-%1").arg(++counter);
}

[[noreturn]] void notOpen() {
    throw Error(err::ObjectRequired, QStringLiteral("Operation is not allowed when the object is closed."));
}

// SQLite keeps dates as text: bind them in the form the schema's defaults
// write, so stored values compare and sort as one.
QVariant bindable(Kind kind, const QVariant& v) {
    if (kind != Kind::SQLite || !v.isValid() || v.isNull()) return v;
    switch (v.typeId()) {
    // Fractions of a second are dropped: 14:07:09.250 is bound as 14:07:09.
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    default: return v;
    }
}

// Runs one statement and returns it positioned before its first row. Forward-only has to be set
// before execution, and it spares the driver from caching rows that are read just once. Errors
// carry the caller's text, not the form adapted for SQLite.
QSqlQuery run(const QSqlDatabase& db, Kind kind, const QString& text, const QVariantList& params) {
    const QString sql = kind == Kind::SQLite ? sqlite::adaptSql(text) : text;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    bool ok = false;
    if (params.isEmpty()) {
        ok = q.exec(sql);
    } else {
        if (!q.prepare(sql)) throw toError(q.lastError(), db.lastError(), text);
        for (const QVariant& p : params) q.addBindValue(bindable(kind, p));
        ok = q.exec();
    }
    if (!ok) throw toError(q.lastError(), db.lastError(), text);
    return q;
}

// Whether the server still answers on this connection.
bool answers(const QSqlDatabase& db) {
    QSqlQuery probe(db);
    return probe.exec(QStringLiteral("SELECT 1"));
}

std::vector<Column> columnsOf(const QSqlQuery& q, Kind kind) {
    const QSqlRecord rec = q.record();
    const QStringList declared = kind == Kind::SQLite ? sqlite::declaredTypes(q) : QStringList();
    std::vector<Column> cols;
    for (int i = 0; i < rec.count(); ++i) {
        const int type = kind == Kind::SQLite ? typeFromDeclared(declared.value(i)) : typeFromMeta(rec.field(i).metaType());
        cols.push_back({rec.fieldName(i), type});
    }
    return cols;
}

// SQLite expression columns declare no type: take it from their values.
void settleUndeclaredTypes(RecordsetData& data) {
    for (size_t c = 0; c < data.columns.size(); ++c) {
        // Type 0 marks a column without a declared type. The first valid value settles it; a
        // column with no valid value, or a result with no rows, becomes VarWChar.
        if (data.columns[c].type != 0) continue;
        data.columns[c].type = adType::VarWChar;
        for (const auto& row : data.rows)
            if (row[c].isValid()) {
                data.columns[c].type = typeFromMeta(row[c].metaType());
                break;
            }
    }
}

}  // namespace

Connection::Connection() : d_(std::make_unique<Impl>()) {}

Connection::~Connection() { close(); }

void Connection::open(const QString& connString, const OpenOptions& options) {
    close();
    // Stored before anything can fail, so reopen() can repeat an open that did not succeed.
    d_->connString = connString;
    d_->options = options;
    Target t = resolveTarget(connString, options);
    const QString name = nextConnectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(t.qtDriver, name);
        db.setDatabaseName(t.databaseName);
        if (!t.host.isEmpty()) db.setHostName(t.host);
        if (t.port > 0) db.setPort(t.port);
        if (!t.user.isEmpty()) db.setUserName(t.user);
        if (!t.password.isEmpty()) db.setPassword(t.password);
        db.setConnectOptions(t.connectOptions);
        db.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        bool ok = db.isValid() && db.open();
        // Prepared in advance for the case where Qt has no such driver; a driver that is present
        // but cannot connect replaces it with its own error.
        Error failure(err::ProviderFailure, QStringLiteral("The database driver %1 is not installed.").arg(t.qtDriver));
        if (db.isValid() && !ok) failure = toError(db.lastError());
        if (ok && t.kind == Kind::SQLite) {
            // The functions and the lock wait are part of opening: if either fails, the connection
            // is closed again and reported as a failed open.
            try {
                sqlite::registerFunctions(db);
                sqlite::waitForLocks(db, options.commandTimeoutSec);
            } catch (const Error& e) {
                failure = e;
                ok = false;
            }
        }
        if (!ok) {
            db.close();
            // Qt wants no handle left when a connection is removed from its registry, so this one
            // is emptied first.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw Error(failure.number(), t.dataSource + QStringLiteral(": ") + failure.description());
        }
    }
    // Reached only on success. After a failed reopen the name is still empty and the lost flag
    // keeps its value; the outage number is left alone even on success.
    d_->name = name;
    d_->target = std::move(t);
    d_->lost = false;
    d_->inTransaction = false;
}

void Connection::reopen() {
    // Copies, so that the references open() receives do not point at the members it overwrites.
    const QString connString = d_->connString;
    const OpenOptions options = d_->options;
    open(connString, options);
}

bool Connection::lost() const { return d_->lost; }

int Connection::outage() const { return d_->outage; }

// A failed command is either the command's own fault or a sign that the
// connection is gone; a probe tells them apart. Inside a transaction the
// probe would fail on the aborted transaction alone, so it waits for the
// next command outside one. A file database never loses its connection.
void Connection::noteFailure() {
    if (d_->lost || d_->inTransaction || kind() == Kind::SQLite || !isOpen()) return;
    if (answers(d_->db())) return;
    // Shared by all connections and counted from 1, leaving 0 for a connection that was never
    // lost. The lost flag tested above makes several failures in one outage count once.
    static std::atomic<int> outages{0};
    d_->lost = true;
    d_->outage = ++outages;
}

// Does nothing when already closed. The target and the last open's arguments stay, so kind() and
// dataSource() still answer after closing.
void Connection::close() {
    if (d_->name.isEmpty()) return;
    // Each prepared query holds on to the driver's connection and has to be destroyed while that
    // still exists.
    d_->prepared.clear();
    {
        // The block ends the handle's life before removeDatabase(), which would otherwise find the
        // connection in use.
        QSqlDatabase db = d_->db();
        db.close();
    }
    QSqlDatabase::removeDatabase(d_->name);
    d_->name.clear();
}

bool Connection::isOpen() const { return !d_->name.isEmpty(); }

Kind Connection::kind() const { return d_->target.kind; }

QString Connection::provider() const { return d_->target.provider; }

QString Connection::connectionString() const { return d_->target.reported; }

QString Connection::dataSource() const { return d_->target.dataSource; }

qint64 Connection::execute(const QString& sql, const QVariantList& params) {
    if (!isOpen()) notOpen();
    try {
        QSqlQuery q = run(d_->db(), kind(), sql, params);
        return q.numRowsAffected();
    } catch (const Error&) {
        noteFailure();
        throw;
    }
}

Recordset Connection::query(const QString& sql, const QVariantList& params) {
    if (!isOpen()) notOpen();
    // The lambda keeps the try block around the execution alone; fetchAll() notes its own
    // failures, so a failed fetch is not probed twice.
    QSqlQuery q = [&] {
        try {
            return run(d_->db(), kind(), sql, params);
        } catch (const Error&) {
            noteFailure();
            throw;
        }
    }();
    return fetchAll(q);
}

Recordset Connection::queryPrepared(const QString& sql, const QVariantList& params) {
    if (!isOpen()) notOpen();
    // Qt's PostgreSQL driver prepares, executes and deallocates a statement
    // for every bound query: three round trips where one will do.
    if (kind() != Kind::PostgreSQL) return query(sql, params);
    // A query object is created only when this text is new; otherwise the statement prepared by an
    // earlier call is reused.
    auto [it, added] = d_->prepared.try_emplace(sql, d_->db());
    QSqlQuery& q = it->second;
    if (added) {
        q.setForwardOnly(true);
        if (!q.prepare(sql)) {
            // The error is copied out first, because erasing the entry destroys the query that q
            // refers to.
            const Error e = toError(q.lastError(), d_->db().lastError(), sql);
            d_->prepared.erase(it);
            noteFailure();
            throw e;
        }
    }
    for (int i = 0; i < params.size(); ++i) q.bindValue(i, params[i]);
    if (!q.exec()) {
        // Prepared again next time: the server may have lost it (a restart)
        // or its plan may no longer fit the tables.
        const Error e = toError(q.lastError(), d_->db().lastError(), sql);
        d_->prepared.erase(it);
        noteFailure();
        throw e;
    }
    return fetchAll(q);
}

Recordset Connection::fetchAll(QSqlQuery& q) {
    RecordsetData data;
    data.columns = columnsOf(q, kind());
    const int n = static_cast<int>(data.columns.size());
    while (q.next()) {
        std::vector<QVariant> row;
        row.reserve(n);
        for (int i = 0; i < n; ++i) row.push_back(normalizeValue(data.columns[i].type, q.value(i), q.isNull(i)));
        data.rows.push_back(std::move(row));
    }
    // next() returns false both at the end of the rows and on a failure midway; only the error
    // tells a complete result from a truncated one.
    if (q.lastError().isValid()) {
        const Error e = toError(q.lastError(), d_->db().lastError(), q.lastQuery());
        q.finish();
        noteFailure();
        throw e;
    }
    q.finish();  // the statement is released before anyone sees a row
    // Has to follow the fetch, since it judges by the values of the rows.
    settleUndeclaredTypes(data);
    return Recordset(std::move(data));
}

QVariantMap Connection::callProcedure(const QString& name, const QVariantList& inputs) {
    if (!isOpen()) notOpen();
    return procedures::call(*this, name, inputs);
}

void Connection::begin() {
    if (!isOpen()) notOpen();
    switch (kind()) {
    case Kind::SQLite: execute(QStringLiteral("BEGIN IMMEDIATE")); break;
    case Kind::PostgreSQL: execute(QStringLiteral("BEGIN")); break;
    default:
        if (QSqlDatabase db = d_->db(); !db.transaction())
            throw toError(db.lastError(), QSqlError(), QStringLiteral("BEGIN TRANSACTION"));
    }
    // Set only once the transaction has begun, so a BEGIN that fails is still probed for a lost
    // connection.
    d_->inTransaction = true;
}

void Connection::commit() { endTransaction(true); }

void Connection::rollback() { endTransaction(false); }

void Connection::endTransaction(bool keep) {
    if (!isOpen()) notOpen();
    // Cleared before the statement runs: noteFailure() skips its probe inside a transaction, and a
    // COMMIT that fails because the server is gone should be noticed.
    d_->inTransaction = false;
    if (kind() == Kind::SQLite || kind() == Kind::PostgreSQL) {
        execute(keep ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"));
        return;
    }
    QSqlDatabase db = d_->db();
    if (!(keep ? db.commit() : db.rollback()))
        throw toError(db.lastError(), QSqlError(), keep ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"));
}

// Rolls back unless commit() succeeded, so leaving the scope early by return or exception undoes
// the work.
Connection::Transaction::~Transaction() {
    if (done_) return;
    try {
        c_.rollback();
    } catch (...) {  // the failure that brought us here is the one to report
    }
}

void Connection::Transaction::commit() {
    c_.commit();
    // Set after the commit, so if that throws, the destructor still attempts a rollback.
    done_ = true;
}

}  // namespace kp::db
