/*
 * Translates an ADO connection string into the driver name, connection data and options that Qt
 * needs; no connection is opened here. resolveTarget parses the string once, records the provider
 * and the reported text, turns away Access and Oracle providers, and hands over to one of four
 * resolvers that fill the same Target. The resolvers look values up by lists of equivalent
 * keywords, where the first matching item in the string wins, not the first keyword in the list.
 * Rejected strings leave through fail() as an Error, so no half-filled Target is returned for
 * them.
 */
#include "platform/db/target.h"

#include "platform/core/error.h"
#include "platform/db/adoerrors.h"
#include "platform/db/connstring.h"
#include "platform/os/paths.h"
#include "platform/text/connitems.h"

#include <QFileInfo>
#include <QUrl>

namespace kp::db {
namespace {

const QStringList kProvider{QStringLiteral("Provider")};
const QStringList kPassword = text::passwordKeys();
const QStringList kUser{QStringLiteral("Uid"), QStringLiteral("User ID"), QStringLiteral("User"),
                        QStringLiteral("UserName")};
const QStringList kServer{QStringLiteral("Server"), QStringLiteral("Host"), QStringLiteral("Data Source"),
                          QStringLiteral("Address"), QStringLiteral("Addr")};
const QStringList kDatabase{QStringLiteral("Database"), QStringLiteral("Initial Catalog"),
                            QStringLiteral("Location"), QStringLiteral("DBName")};
// "Data Source" is also a server keyword and "Database" also a database keyword; which meaning
// counts depends on the resolver that asks.
const QStringList kFile{QStringLiteral("Database"), QStringLiteral("Data Source"), QStringLiteral("DBQ")};

bool containsWord(const QString& s, const char16_t* word) {
    return s.contains(QString::fromUtf16(word), Qt::CaseInsensitive);
}

// ADO reports the provider with its version suffix.
QString reportedProvider(const QString& given) {
    // ADO falls back to its ODBC provider when a string names none.
    if (given.isEmpty()) return QStringLiteral("MSDASQL.1");
    // Only the bare names get a suffix: "SQLOLEDB" becomes "SQLOLEDB.1", while "SQLOLEDB.1" or an
    // unknown name returns as given.
    for (const char16_t* p : {u"SQLOLEDB", u"MSDASQL", u"MSDAORA"})
        if (given.compare(QString::fromUtf16(p), Qt::CaseInsensitive) == 0) return given + QStringLiteral(".1");
    return given;
}

void fail(const QString& why) { throw Error(ado::ProviderNotFound, why); }

// Builds the display text: "db1", 5432 and "sales" give "db1:5432/sales". A port of 0 or less and
// an empty database are left out.
QString hostAndDatabase(const QString& host, int port, const QString& db) {
    QString out = host;
    if (port > 0) out += u':' + QString::number(port);
    if (!db.isEmpty()) out += u'/' + db;
    return out;
}

void resolveSqlite(const ConnString& cs, const OpenOptions& options, Target& t) {
    const QString given = cs.valueOr(kFile).trimmed();
    if (given.isEmpty()) fail(QStringLiteral("The connection string names no SQLite3 database file."));
    // An absolute path keeps the target independent of later changes of the current folder.
    const QString path = QFileInfo(os::mapWindowsPath(given)).absoluteFilePath();
    QUrl uri = QUrl::fromLocalFile(path);
    // mode=rw: a missing file is an error, never a new empty database.
    uri.setQuery(options.readOnly ? QStringLiteral("mode=ro") : QStringLiteral("mode=rw"));
    t.kind = Kind::SQLite;
    t.qtDriver = QStringLiteral("QSQLITE");
    // Full encoding escapes characters such as "?" and "#" in a file name; left plain, they would
    // end the path part of the URI.
    t.databaseName = uri.toString(QUrl::FullyEncoded);
    // Writers of the same file wait for each other's lock as long as it is
    // held (the connection sets that up once open).
    t.connectOptions = QStringLiteral("QSQLITE_OPEN_URI");
    t.dataSource = path;
}

void resolvePostgres(const ConnString& cs, const OpenOptions& options, Target& t) {
    t.kind = Kind::PostgreSQL;
    t.qtDriver = QStringLiteral("QPSQL");
    t.host = cs.valueOr(kServer);
    bool ok = false;
    const int port = cs.valueOr({QStringLiteral("Port")}).toInt(&ok);
    // A missing or non-numeric port becomes -1, Target's own default, which hostAndDatabase leaves
    // out.
    t.port = ok ? port : -1;
    t.databaseName = cs.valueOr(kDatabase);
    t.user = cs.valueOr(kUser);
    t.password = cs.valueOr(kPassword);
    QStringList opts{QStringLiteral("connect_timeout=%1").arg(options.connectTimeoutSec)};
    // PostgreSQL counts this limit in milliseconds, so 30 becomes 30000; the 64-bit product also
    // holds values above 2147483 seconds, which would overflow an int. With 0 no limit is sent.
    if (options.commandTimeoutSec > 0)
        opts << QStringLiteral("options=-cstatement_timeout=%1").arg(qint64(options.commandTimeoutSec) * 1000);
    t.connectOptions = opts.join(u';');
    t.dataSource = hostAndDatabase(t.host, t.port, t.databaseName);
}

void resolveOdbc(const ConnString& cs, const OpenOptions& options, Target& t) {
    t.kind = Kind::ODBC;
    t.qtDriver = QStringLiteral("QODBC");
    // Provider is a keyword of ADO, not of an ODBC driver. The remaining items, password included,
    // pass on as written, because the separate user and password fields stay empty on this path.
    t.databaseName = cs.textWithout(kProvider);
    t.connectOptions = QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(options.connectTimeoutSec);
    const auto dsn = cs.value({QStringLiteral("DSN")});
    t.dataSource = dsn ? *dsn : hostAndDatabase(cs.valueOr(kServer), -1, cs.valueOr(kDatabase));
}

// "Password=" before "Pwd=": the start-up's password prompt appends
// "Password=" to a string that gave its password under the other keyword,
// and the typed one is the one meant.
QString sqlServerPassword(const ConnString& cs) {
    // Two lookups are needed: a single one with both keywords would take whichever stands first,
    // so "Pwd=a;Password=b" would give "a" instead of "b".
    if (const auto typed = cs.value({QStringLiteral("Password")})) return *typed;
    return cs.valueOr({QStringLiteral("Pwd")});
}

// SQL Server through the FreeTDS ODBC driver: "host", "host\instance" or
// "host,port" as the data source.
void resolveSqlServer(const ConnString& cs, const OpenOptions& options, Target& t) {
    QString server = cs.valueOr(kServer);
    QString port;
    // "db1,1433" splits into server "db1" and port "1433"; without a comma the port stays empty
    // and no Port item is written.
    if (const qsizetype comma = server.indexOf(u','); comma >= 0) {
        port = server.mid(comma + 1).trimmed();
        server = server.left(comma).trimmed();
    }
    // Values taken from the caller's string are braced, so a ";" inside a password does not start
    // a new item.
    QStringList items{QStringLiteral("Driver=FreeTDS"), QStringLiteral("Server=") + bracedValue(server)};
    if (!port.isEmpty()) items << QStringLiteral("Port=") + bracedValue(port);
    const QString db = cs.valueOr(kDatabase);
    if (!db.isEmpty()) items << QStringLiteral("Database=") + bracedValue(db);
    items << QStringLiteral("UID=") + bracedValue(cs.valueOr(kUser))
          << QStringLiteral("PWD=") + bracedValue(sqlServerPassword(cs)) << QStringLiteral("ClientCharset=UTF-8");
    t.kind = Kind::SQLServer;
    t.qtDriver = QStringLiteral("QODBC");
    t.databaseName = items.join(u';');
    t.connectOptions = QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(options.connectTimeoutSec);
    // The server keyword is read again because `server` has lost its port by now; the display text
    // then reads "db1,1433/sales".
    t.dataSource = hostAndDatabase(cs.valueOr(kServer), -1, db);
}

}  // namespace

Target resolveTarget(const QString& connString, const OpenOptions& options) {
    const ConnString cs(connString);
    const QString given = cs.valueOr(kProvider).trimmed();
    Target t;
    t.provider = reportedProvider(given);
    // The provider is taken out and put back in front in its reported form, and the password items
    // are dropped.
    t.reported = QStringLiteral("Provider=") + t.provider + u';' + cs.textWithout(kProvider + kPassword);

    if (given.startsWith(QStringLiteral("Microsoft.Jet"), Qt::CaseInsensitive) ||
        given.startsWith(QStringLiteral("Microsoft.ACE"), Qt::CaseInsensitive))
        fail(QStringLiteral("No driver for Access (Jet) databases is available on this system."));
    if (given.startsWith(QStringLiteral("MSDAORA"), Qt::CaseInsensitive) ||
        given.startsWith(QStringLiteral("OraOLEDB"), Qt::CaseInsensitive))
        fail(QStringLiteral("No driver for Oracle databases is available on this system."));

    const bool odbcFamily = given.isEmpty() || given.startsWith(QStringLiteral("MSDASQL"), Qt::CaseInsensitive);
    // The order matters. An ODBC string with a DSN goes to ODBC even if the DSN's name contains
    // "PostgreSQL" or "SQLite3". The word tests search the whole string, so "Driver={SQLite3 ODBC
    // Driver}" reaches the native driver; the plain ODBC branch has to follow them, or it would
    // take such strings first.
    if (given.startsWith(QStringLiteral("SQLOLEDB"), Qt::CaseInsensitive)) resolveSqlServer(cs, options, t);
    else if (odbcFamily && cs.has({QStringLiteral("DSN")})) resolveOdbc(cs, options, t);
    else if (containsWord(connString, u"PostgreSQL")) resolvePostgres(cs, options, t);
    else if (containsWord(connString, u"SQLite3")) resolveSqlite(cs, options, t);
    else if (odbcFamily) resolveOdbc(cs, options, t);
    else fail(QStringLiteral("Provider cannot be found. It may not be properly installed: ") + given);
    return t;
}

}  // namespace kp::db
