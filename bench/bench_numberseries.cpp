// Number draws per second through getXXNo: on SQLite the connection's own
// numbering inside BEGIN IMMEDIATE, on PostgreSQL the getnonext function
// (set KITCHENPRINT_TEST_PG, as scripts/test does, to include it).

#include "foundation/dbconnect.h"
#include "foundation/dialect.h"
#include "foundation/globals.h"
#include "foundation/numberseries.h"
#include "platform/db/connection.h"
#include "platform/db/connstring.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Finds the script through the path this source was compiled from, so the source tree must still
// be there. A relative path in __FILE__ is resolved against the current directory.
QString schema(const char* name) {
    return QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../db/") + QLatin1String(name);
}

// A client that cannot be started, runs past 60 seconds, crashes or exits with a code other than 0
// all give false. A non-empty input names a file to feed to standard input, not the text itself.
bool runClient(const QString& program, const QStringList& args, const QString& input = {}) {
    QProcess p;
    if (!input.isEmpty()) p.setStandardInputFile(input);
    p.start(program, args);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Draws from one series until the benchmark has its figure.
void drawLoop(benchmark::State& state, const QString& connString) {
    if (!kp::ConnectADO(connString, kp::gCN)) {
        state.SkipWithError("cannot connect");
        return;
    }
    kp::SetDBType();
    qint64 n = 0;
    QString text;
    // SkipWithError does not end a range-for by itself, so the break is what stops the remaining
    // draws.
    for (auto _ : state) {
        if (!kp::getXXNo(QStringLiteral("P1"), QStringLiteral("20240101"), n, &text)) {
            state.SkipWithError("draw failed");
            break;
        }
        benchmark::DoNotOptimize(n);
    }
    // One item per iteration makes items_per_second the draw rate: 200 µs a draw shows as 5,000.
    state.SetItemsProcessed(state.iterations());
    // Closes the connection before the caller removes the database file or drops the database
    // under it.
    kp::gCN.reset();
}

void BM_DrawSQLite(benchmark::State& state) {
    QTemporaryDir dir;
    kp::gErrFile = dir.filePath(QStringLiteral("bench.ERR"));
    const QString file = dir.filePath(QStringLiteral("pos.db"));
    if (!runClient(QStringLiteral("sqlite3"), {file}, schema("sqlite.sql"))) {
        state.SkipWithError("sqlite3 could not load db/sqlite.sql");
        return;
    }
    drawLoop(state, QStringLiteral("Driver={SQLite3 ODBC Driver};Database=") + kp::db::bracedValue(file));
}
// Wall time counts the waits on the disk or the server, which this thread's CPU time would leave
// out.
BENCHMARK(BM_DrawSQLite)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_DrawPostgreSQL(benchmark::State& state) {
    const QString base = qEnvironmentVariable("KITCHENPRINT_TEST_PG");
    if (base.isEmpty()) {
        state.SkipWithError("KITCHENPRINT_TEST_PG is not set");
        return;
    }
    QTemporaryDir dir;
    kp::gErrFile = dir.filePath(QStringLiteral("bench.ERR"));
    // The process id keeps concurrent runs apart: process 4321 uses kp_bench_4321.
    const QString name = QStringLiteral("kp_bench_%1").arg(QCoreApplication::applicationPid());
    // Stays on the base database throughout, because PostgreSQL refuses to drop the database a
    // session is connected to.
    kp::db::Connection admin;
    admin.open(base);
    admin.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + name + QStringLiteral(" WITH (FORCE)"));
    admin.execute(QStringLiteral("CREATE DATABASE ") + name);
    const kp::db::ConnString cs(base);
    // Without ON_ERROR_STOP psql would exit with 0 after a failed statement, and runClient would
    // report a good load. No port or password is passed, so psql takes them from its own settings.
    QStringList args{QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                     QStringLiteral("-h"), cs.valueOr({QStringLiteral("Server")}), QStringLiteral("-U"),
                     cs.valueOr({QStringLiteral("Uid")}), QStringLiteral("-d"), name, QStringLiteral("-f"),
                     schema("postgres.sql")};
    if (runClient(QStringLiteral("psql"), args)) {
        QString connString = base;
        // The base string must contain a Database entry, since nothing is replaced without a
        // match. "Server=h;Database=pos;Uid=u" becomes "Server=h;Database=kp_bench_4321;Uid=u".
        connString.replace(QRegularExpression(QStringLiteral("Database=[^;]*"), QRegularExpression::CaseInsensitiveOption),
                           QStringLiteral("Database=") + name);
        drawLoop(state, connString);
    } else {
        state.SkipWithError("psql could not load db/postgres.sql");
    }
    admin.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + name + QStringLiteral(" WITH (FORCE)"));
}
BENCHMARK(BM_DrawPostgreSQL)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
