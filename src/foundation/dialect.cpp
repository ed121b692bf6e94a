/*
 * Picks the SQL fragments that suit the connected database and publishes them as globals.
 * SetDBType takes the connection, dialectFor reduces its string and provider name to a
 * seven-character key, and rowFor turns that key into a table row or a fallback. The globals
 * describe one database at a time, so a later successful call replaces the earlier choice.
 */
#include "foundation/dialect.h"

#include "foundation/dbconnect.h"
#include "foundation/globals.h"
#include "foundation/textlog.h"

namespace kp {
namespace {

// Keys are seven upper-case characters because rowFor compares exactly and dialectFor cuts and
// upper-cases the provider name to match.
struct Row {
    const char16_t* key;
    Dialect dialect;
};

const QString kSqlServerIdentity = QStringLiteral(" SELECT @@IDENTITY AS 'NewRNo' ");
const QString kPgIdentity = QStringLiteral(" SELECT lastval() AS NewRNo ");

const Dialect& rowFor(const QString& key) {
    static const Dialect sqlite{QStringLiteral("SQLITE"),
                                QStringLiteral("strftime('%Y-%m-%d %H:%M:%S' , 'now', 'localtime')"),
                                QStringLiteral("'"), QStringLiteral(" SELECT last_insert_rowid() AS NewRNo "),
                                QStringLiteral("%"), QStringLiteral("len")};
    static const Dialect sqlServer{QStringLiteral("MS_SQL"), QStringLiteral("getDate()"), QStringLiteral("'"),
                                   kSqlServerIdentity, QStringLiteral("%"), QStringLiteral("len")};
    static const Dialect oracle{QStringLiteral("ORACLE"), QStringLiteral("SYSDATE"), QStringLiteral("TO_DATE"),
                                kSqlServerIdentity, QStringLiteral("%"), QStringLiteral("length")};
    static const Dialect postgres{QStringLiteral("PG_SQL"), QStringLiteral("now()"), QStringLiteral("'"),
                                  kPgIdentity, QStringLiteral("%"), QStringLiteral("length")};
    static const Dialect access{QStringLiteral("ACCESS"), QStringLiteral("now()"), QStringLiteral("#"),
                                kSqlServerIdentity, QStringLiteral("%"), QStringLiteral("len")};
    static const Dialect other{QStringLiteral("SQL_DB"), QStringLiteral("getDate()"), QStringLiteral("'"),
                               kSqlServerIdentity, QStringLiteral("%"), QStringLiteral("len")};
    // Every ODBC connection that names neither PostgreSQL nor SQLite3 gets
    // the PostgreSQL dialect.
    static const Row rows[] = {{u"SQLITE3", sqlite},   {u"SQLOLED", sqlServer}, {u"MSDAORA", oracle},
                               {u"MSDASQL", postgres}, {u"MICROSO", access},    {u"POSTGRE", postgres}};
    for (const Row& r : rows)
        if (key == QString::fromUtf16(r.key)) return r.dialect;
    // An unknown or empty provider ends here: dbType is SQL_DB, and the other values equal those
    // of the MS_SQL row.
    return other;
}

// The search starts at index 1, so "Driver=PostgreSQL" matches but a string that begins with the
// word does not.
bool namesAfterFirst(const QString& s, const QString& word) {
    return s.indexOf(word, 1, Qt::CaseInsensitive) >= 1;
}

}  // namespace

Dialect dialectFor(const QString& provider, const QString& connString) {
    QString key;
    // The string is tested first because an ODBC provider name does not tell the database:
    // "MSDASQL.1" with "Driver=SQLite3" gives SQLITE3, where the provider alone would give MSDASQL
    // and so PostgreSQL.
    if (namesAfterFirst(connString, QStringLiteral("PostgreSQL"))) key = QStringLiteral("POSTGRE");
    else if (namesAfterFirst(connString, QStringLiteral("SQLite3"))) key = QStringLiteral("SQLITE3");
    else key = provider.left(7).toUpper();
    return rowFor(key);
}

void SetDBType(db::Connection* pCN, const std::optional<QString>& pvConnStr) {
    try {
        const db::Connection& cn = pCN ? *pCN : requireCN();
        const QString connString = pvConnStr && !pvConnStr->isEmpty() ? *pvConnStr : cn.connectionString();
        // The whole dialect is worked out before the first global is assigned, so an error from
        // requireCN or the lookup cannot leave a mix of two dialects.
        const Dialect d = dialectFor(cn.provider(), connString);
        gDBType = d.dbType;
        gSQLNow = d.sqlNow;
        gDateQuote = d.dateQuote;
        gIdentitySQL = d.identitySQL;
        gLikeWild = d.likeWild;
        gSQLLen = d.sqlLen;
    } catch (...) {
        ShowErrMsg(QStringLiteral("basADODB_SetDBType"));
    }
}

}  // namespace kp
