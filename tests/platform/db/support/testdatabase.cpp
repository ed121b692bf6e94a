/*
 * Creates and fills a database for one test and removes it afterwards where it lives on a server.
 * The constructor runs the kind's command line client on the schema file and sets the connection
 * string once that has succeeded. For PostgreSQL, the server in the environment variable is used
 * in two ways: statements that create and drop databases run on its own database, and its
 * connection string, with the database name swapped, becomes the test's.
 */
#include "platform/db/support/testdatabase.h"

#include "platform/db/connection.h"
#include "platform/db/connstring.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <atomic>
#include <stdexcept>

namespace kp::test {
namespace {

QString schemaFile(const char* name) { return QStringLiteral(KP_DB_SCHEMA_DIR "/") + QLatin1String(name); }

QString pgBase() { return qEnvironmentVariable("KITCHENPRINT_TEST_PG"); }

// Failing to start, running over 60 seconds, crashing and a nonzero exit code all throw, with the
// client's error output in the message. An empty stdinFile leaves standard input alone.
void runClient(const QString& program, const QStringList& args, const QString& stdinFile) {
    QProcess p;
    if (!stdinFile.isEmpty()) p.setStandardInputFile(stdinFile);
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error((program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAllStandardError()) +
                                  p.errorString())
                                     .toStdString());
}

// With the name t1, "Server=h;Database=x;Uid=u" becomes "Server=h;Database=t1;Uid=u"; \1 puts back
// the separator the match took. A string without the keyword gets it appended.
QString withDatabase(const QString& connString, const QString& name) {
    static const QRegularExpression re(QStringLiteral("(^|;)\\s*Database\\s*=[^;]*"),
                                       QRegularExpression::CaseInsensitiveOption);
    QString out = connString;
    if (out.contains(re)) return out.replace(re, QStringLiteral("\\1Database=") + name);
    if (!out.endsWith(u';')) out += u';';
    return out + QStringLiteral("Database=") + name + u';';
}

// PostgreSQL cannot drop the database a session is connected to, so these statements run on the
// base one.
void adminExecute(const QString& sql) {
    db::Connection admin;
    admin.open(pgBase());
    admin.execute(sql);
}

}  // namespace

std::vector<DbKind> allDbKinds() { return {DbKind::SQLite, DbKind::PostgreSQL}; }

void PrintTo(DbKind kind, std::ostream* os) { *os << (kind == DbKind::SQLite ? "SQLite" : "PostgreSQL"); }

// This becomes part of the test's name, where gtest accepts only letters, digits and underscores.
std::string dbKindName(const ::testing::TestParamInfo<DbKind>& info) {
    return info.param == DbKind::SQLite ? "SQLite" : "PostgreSQL";
}

std::optional<std::string> dbKindUnavailable(DbKind kind) {
    if (kind == DbKind::PostgreSQL && pgBase().isEmpty())
        return "KITCHENPRINT_TEST_PG is not set: no PostgreSQL server to test on (scripts/test starts one)";
    return std::nullopt;
}

bool runningInCI() { return qEnvironmentVariable("CI") == QStringLiteral("true"); }

TestDatabase::TestDatabase(DbKind kind, const QString& folder) : kind_(kind) {
    if (kind == DbKind::SQLite) {
        const QString file = folder + QStringLiteral("/pos.db");
        // With -bail sqlite3 stops at the first failing statement and exits with an error, which
        // runClient turns into an exception.
        runClient(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), file}, schemaFile("sqlite.sql"));
        connString_ = QStringLiteral("Driver={SQLite3 ODBC Driver};Database=") + db::bracedValue(file) + u';';
        return;
    }
    // The process id keeps parallel test processes apart and the counter the databases within one:
    // the second in process 4711 is kp_test_4711_2.
    static std::atomic<int> counter{0};
    pgName_ = QStringLiteral("kp_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    // Process ids come round again, so a database of this name may remain from an earlier run.
    adminExecute(QStringLiteral("DROP DATABASE IF EXISTS ") + pgName_ + QStringLiteral(" WITH (FORCE)"));
    adminExecute(QStringLiteral("CREATE DATABASE ") + pgName_);
    const db::ConnString base(pgBase());
    // -X keeps a user's psqlrc out. Without ON_ERROR_STOP psql would carry on after a failed
    // statement and still exit with 0.
    QStringList args{QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                     QStringLiteral("-h"), base.valueOr({QStringLiteral("Server")}),
                     QStringLiteral("-U"), base.valueOr({QStringLiteral("Uid")}),
                     QStringLiteral("-d"), pgName_, QStringLiteral("-f"), schemaFile("postgres.sql")};
    if (const auto port = base.value({QStringLiteral("Port")})) args << QStringLiteral("-p") << *port;
    runClient(QStringLiteral("psql"), args, {});
    connString_ = withDatabase(pgBase(), pgName_);
}

TestDatabase::~TestDatabase() {
    // Empty for SQLite, whose file stays in the folder the caller passed in.
    if (pgName_.isEmpty()) return;
    try {
        adminExecute(QStringLiteral("DROP DATABASE IF EXISTS ") + pgName_ + QStringLiteral(" WITH (FORCE)"));
    } catch (...) {  // a database left behind goes with the test server
    }
}

}  // namespace kp::test
