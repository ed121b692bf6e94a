/*
 * Works on the raw SQLite handles behind Qt's classes to add what the Qt driver does not offer.
 * registerFunctions and waitForLocks fetch the handle through handleOf and set up that one
 * connection, so each new connection needs them again. adaptSql is the counterpart of the Left
 * registration: its output calls "Left" by its quoted name, which works only on a connection where
 * registerFunctions has run.
 */
#include "platform/db/sqlitefuncs.h"

#include "platform/core/error.h"
#include "platform/os/clock.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlResult>
#include <iterator>
#include <sqlite3.h>

namespace kp::db::sqlite {
namespace {

QString argText(sqlite3_value* v) {
    // The text call must come first: it converts the value to UTF-8, and the byte count then
    // refers to that form.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QString::fromUtf8(bytes, sqlite3_value_bytes(v));
}

void resultText(sqlite3_context* ctx, const QString& s) {
    const QByteArray utf8 = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since utf8 is gone when this returns.
    sqlite3_result_text(ctx, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

// Left(text, n): the first n characters; NULL stays NULL.
void leftFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto n = std::max<sqlite3_int64>(0, sqlite3_value_int64(argv[1]));
    // UCS-4 counts a character outside the 16-bit range once, where QString holds two units, so
    // the cut cannot split a surrogate pair.
    const QList<uint> chars = argText(argv[0]).toUcs4();
    const auto keep = std::min<qsizetype>(chars.size(), static_cast<qsizetype>(n));
    resultText(ctx, QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()), keep));
}

// len(text): the number of characters; NULL stays NULL.
void lenFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int64(ctx, argText(argv[0]).toUcs4().size());
}

sqlite3* handleOf(const QSqlDatabase& db) {
    const QVariant v = db.driver()->handle();
    // The cast below is valid only if the variant really holds an sqlite3*, so the type name is
    // checked first.
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        throw Error(err::ProviderFailure, QStringLiteral("The SQLite driver gave no connection handle."));
    return *static_cast<sqlite3* const*>(v.constData());
}

// Short waits first, so a brief lock costs little, then steady 100 ms steps.
int waitAgain(void*, int tries) {
    static constexpr int kFirst[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50};
    // `tries` starts at 0: the eleven listed waits add up to 228 ms, and from 11 on each wait is
    // 100 ms.
    const int ms = tries < static_cast<int>(std::size(kFirst)) ? kFirst[tries] : 100;
    os::clock().sleepMs(ms);
    return 1;  // try again
}

}  // namespace

void waitForLocks(const QSqlDatabase& db, int commandTimeoutSec) {
    sqlite3* h = handleOf(db);
    // Either replaces the driver's own busy time-out.
    const int rc = commandTimeoutSec > 0 ? sqlite3_busy_timeout(h, commandTimeoutSec * 1000)
                                         : sqlite3_busy_handler(h, waitAgain, nullptr);
    if (rc != SQLITE_OK)
        throw Error(err::ProviderFailure, QString::fromUtf8(sqlite3_errmsg(h)));
}

void registerFunctions(const QSqlDatabase& db) {
    sqlite3* h = handleOf(db);
    // The deterministic flag promises equal results for equal arguments, which lets SQLite save
    // repeated evaluations.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    if (sqlite3_create_function_v2(h, "Left", 2, flags, nullptr, leftFn, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_create_function_v2(h, "len", 1, flags, nullptr, lenFn, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw Error(err::ProviderFailure, QString::fromUtf8(sqlite3_errmsg(h)));
}

// Walks the statement as alternating unquoted and quoted parts and rewrites only the former:
// Select Left(a, 2), 'Left(b)' becomes Select "Left"(a, 2), 'Left(b)'. The pattern demands a
// parenthesis after the word, so LEFT JOIN stays.
QString adaptSql(const QString& sql) {
    static const QRegularExpression leftCall(QStringLiteral("\\bLeft(?=\\s*\\()"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (!sql.contains(QStringLiteral("left"), Qt::CaseInsensitive)) return sql;
    QString out;
    qsizetype i = 0;
    while (i < sql.size()) {
        // Code up to the next quoted part, then the quoted part unchanged.
        qsizetype q = i;
        while (q < sql.size() && sql[q] != u'\'' && sql[q] != u'"') ++q;
        out += sql.mid(i, q - i).replace(leftCall, QStringLiteral("\"Left\""));
        if (q >= sql.size()) break;
        const QChar quote = sql[q];
        qsizetype end = q + 1;
        while (end < sql.size() && sql[end] != quote) ++end;
        // A doubled quote inside a literal, as in 'it''s', reads as two adjacent quoted parts and
        // is copied unchanged. Without a closing quote, mid stops at the end of the text.
        out += sql.mid(q, end + 1 - q);
        i = end + 1;
    }
    return out;
}

QStringList declaredTypes(const QSqlQuery& q) {
    QStringList out;
    const QVariant v = q.result() ? q.result()->handle() : QVariant();
    // Another driver's handle yields an empty list instead of an error.
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3_stmt*") != 0) return out;
    sqlite3_stmt* stmt = *static_cast<sqlite3_stmt* const*>(v.constData());
    if (!stmt) return out;
    const int n = sqlite3_column_count(stmt);
    // SQLite returns a null pointer for an expression column, which fromUtf8 turns into an empty
    // string.
    for (int i = 0; i < n; ++i) out << QString::fromUtf8(sqlite3_column_decltype(stmt, i));
    return out;
}

}  // namespace kp::db::sqlite
