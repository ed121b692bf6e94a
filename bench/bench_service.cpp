// The service loop's costs. The queue poll with ORDERI holding 10k, 100k and
// 1M closed rows (it must stay flat: the poll reads the rows above its
// high-water mark and the open unmarked rows, never the closed ones), on
// SQLite and, when KITCHENPRINT_TEST_PG is set, on PostgreSQL. And the
// dispatch of 1,000 pending order rounds to a folder printer through the
// ticket renderer (PDF): groups per second and the peak memory.

#include "foundation/dbconnect.h"
#include "foundation/dialect.h"
#include "foundation/globals.h"
#include "platform/db/connstring.h"
#include "platform/os/clock.h"
#include "platform/spool/folderspooler.h"
#include "printbenchmain.h"
#include "platform/ui/gridmodel.h"
#include "render/ticketrenderer.h"
#include "service/dispatcher.h"
#include "service/queuepoll.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace kp;

namespace {

// True needs a normal exit with code 0 within ten minutes; a client that cannot be started gives
// false as well.
bool runClient(const QString& program, const QStringList& args, const QString& input = {}) {
    QProcess p;
    if (!input.isEmpty()) p.setStandardInputFile(input);
    p.start(program, args);
    return p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// KP_DB_SCHEMA_DIR must be a string literal from the build, because it is joined to "/" at compile
// time.
QString schema(const char* name) { return QStringLiteral(KP_DB_SCHEMA_DIR "/") + QLatin1String(name); }

// A fresh POS database from db/, opened as gCN; dropped at the end.
class PosDatabase {
public:
    // Each early return leaves ok_ false and gCN not connected by this object, so callers check
    // ok() before they touch the database.
    explicit PosDatabase(bool postgres) : postgres_(postgres) {
        // Set before ConnectADO, so that what is logged from the connection attempt on goes to the
        // temporary folder.
        gErrFile = dir_.filePath(QStringLiteral("bench.ERR"));
        gLogFile = dir_.filePath(QStringLiteral("bench.LOG"));
        QString connString;
        if (!postgres) {
            const QString file = dir_.filePath(QStringLiteral("pos.db"));
            // With -bail sqlite3 stops at the first failing statement with an error code, which
            // runClient turns into false.
            if (!runClient(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), file}, schema("sqlite.sql"))) return;
            connString = QStringLiteral("Driver={SQLite3 ODBC Driver};Database=") + db::bracedValue(file);
        } else {
            base_ = qEnvironmentVariable("KITCHENPRINT_TEST_PG");
            // name_ is still empty here, which tells the destructor that there is no database to
            // drop.
            if (base_.isEmpty()) return;
            // Named before the database is created, so the destructor also drops it when loading
            // the schema fails.
            name_ = QStringLiteral("kp_bench_service_%1").arg(QCoreApplication::applicationPid());
            // Clears what an earlier process with the same id may have left, which would make
            // CREATE DATABASE fail.
            admin(QStringLiteral("DROP DATABASE IF EXISTS ") + name_ + QStringLiteral(" WITH (FORCE)"));
            admin(QStringLiteral("CREATE DATABASE ") + name_);
            const db::ConnString cs(base_);
            QStringList args{"-X", "-q", "-v", "ON_ERROR_STOP=1", "-h", cs.valueOr({"Server"}), "-U",
                             cs.valueOr({"Uid"}), "-d", name_, "-f", schema("postgres.sql")};
            if (!runClient(QStringLiteral("psql"), args)) return;
            connString = base_;
            connString.replace(QRegularExpression(QStringLiteral("Database=[^;]*"), QRegularExpression::CaseInsensitiveOption),
                               QStringLiteral("Database=") + name_);
        }
        ok_ = ConnectADO(connString, gCN);
        if (ok_) SetDBType();
    }
    // The benchmark's own connection goes first, then the PostgreSQL database; dir_, with the
    // SQLite file in it, is removed after this body. Objects that use requireCN() must be gone by
    // then, so the benchmarks declare the PosDatabase before them.
    ~PosDatabase() {
        gCN.reset();
        if (!name_.isEmpty()) admin(QStringLiteral("DROP DATABASE IF EXISTS ") + name_ + QStringLiteral(" WITH (FORCE)"));
    }
    bool ok() const { return ok_; }
    bool postgres() const { return postgres_; }
    QString path(const QString& rel) const { return dir_.filePath(rel); }

    // `n` closed order items, written by the database itself.
    void closedRows(qint64 n) {
        // Shared by both databases: %1 takes the date literal and %2 the source of the numbers x,
        // so n = 3 gives the orders C1, C2 and C3. These rows carry a KPMark and an OPDate, and
        // pollCost expects none of them in the queue.
        const QString values = QStringLiteral(
            "SELECT 'C' || x, '10:00:00', 'K1', '0001', 'closed item', 'IT', 1, 100, 100, %1 FROM %2");
        if (postgres_) {
            requireCN().execute(QStringLiteral("INSERT INTO ORDERI (OrderPID, OrderTime, KPort, KPMark, ItemName, "
                                               "ItemType, Qty, Price, Amt, OPDate) ") +
                                values.arg(QStringLiteral("DATE '2024-03-14'"),
                                           QStringLiteral("generate_series(1, %1) AS x").arg(n)));
        } else {
            // The recursion yields 1 before it tests x < n, so n must be at least 1. For n = 3 it
            // adds 2 and 3, then stops as 3 < 3 fails. This text gets its own %1 filled before
            // values is appended, so the two sets of placeholders do not mix.
            requireCN().execute(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %1) "
                                               "INSERT INTO ORDERI (OrderPID, OrderTime, KPort, KPMark, ItemName, "
                                               "ItemType, Qty, Price, Amt, OPDate) ")
                                    .arg(n) +
                                values.arg(QStringLiteral("'2024-03-14'"), QStringLiteral("c")));
        }
        // Gives the planner statistics for the bulk load now, rather than leaving it to a
        // background analyze that could change the plan halfway through the timing.
        if (postgres_) requireCN().execute(QStringLiteral("ANALYZE ORDERI"));
    }
    // The default mark is a null QVariant, so KPMark is stored as NULL and the item is unprinted.
    // The time is fixed, so rows with the same pid and port belong to one round. OPDate is not
    // set, unlike in closedRows.
    void openRow(const QString& pid, const QString& port, const QVariant& mark = {}) {
        requireCN().execute(QStringLiteral("INSERT INTO ORDERI (OrderPID, OrderTime, KPort, KPMark, ItemName, ItemType, "
                                           "Qty, Price, Amt, ListNo, RefKPType) "
                                           "VALUES (?, '12:00:00', ?, ?, '宮保雞丁', 'IT', 1, 280, 280, 1, 'HOT')"),
                            {pid, port, mark});
    }

private:
    // Opens a connection to the base database for each statement, because PostgreSQL cannot drop
    // the database the session itself is in.
    void admin(const QString& sql) {
        db::Connection a;
        a.open(base_);
        a.execute(sql);
    }
    QTemporaryDir dir_;
    bool postgres_;
    bool ok_ = false;
    QString base_;
    QString name_;
};

// Row 0 is the heading, so a queue of g groups has g + 1 rows; the checks in both benchmarks count
// on that.
void queueGrid(ui::GridModel& grid) {
    grid.setCols(5);
    grid.setRows(1);
    grid.setFixedRows(1);
}

// One poll of the tick with one new order item, after the first poll.
void pollCost(benchmark::State& state, bool postgres) {
    // Declared first so that it is destroyed last, after the poll that was given its connection.
    PosDatabase db(postgres);
    if (!db.ok()) {
        state.SkipWithError(postgres ? "no PostgreSQL (set KITCHENPRINT_TEST_PG)" : "no SQLite database");
        return;
    }
    // Loaded before the first poll, so the timed polls meet these rows as old ones. The library
    // may call this function several times to settle the iteration count, and each call builds the
    // database anew.
    db.closedRows(state.range(0));
    // The open day: marked rounds and a few that stay pending (no port).
    for (int i = 0; i < 40; ++i) db.openRow(QStringLiteral("M%1").arg(i), QStringLiteral("K1"), QStringLiteral("0001"));
    for (int i = 0; i < 10; ++i) db.openRow(QStringLiteral("P%1").arg(i), QString());
    ui::GridModel grid;
    queueGrid(grid);
    service::OrderQueue queue(grid);
    service::QueuePoll poll(requireCN());
    // Takes in the 50 rounds of the open day untimed, leaving one new round for each timed poll.
    poll.AddFG1(queue);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new pid every time makes each insert a group of its own; the insert itself is not
        // timed.
        db.openRow(QStringLiteral("N%1").arg(++n), QStringLiteral("K1"));
        state.ResumeTiming();
        if (!poll.AddFG1(queue)) state.SkipWithError("poll failed");
    }
    // The heading, 40 marked and 10 portless rounds, and one group per iteration: after 200
    // iterations the grid must have 251 rows. A closed row that slipped in would break the sum.
    if (grid.rows() != 1 + 50 + n) state.SkipWithError("the poll queued the wrong groups");
}

void BM_PollSQLite(benchmark::State& state) { pollCost(state, false); }
BENCHMARK(BM_PollSQLite)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PollPostgreSQL(benchmark::State& state) { pollCost(state, true); }
BENCHMARK(BM_PollPostgreSQL)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// VmHWM is the highest resident size of the whole process so far, so benchmarks run earlier in it
// count too. The six characters of "VmHWM:" are cut off and the kB figure divided by 1024: "VmHWM:
// 204800 kB" gives 200. Without /proc the result is 0.
double peakMemoryMB() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// 1,000 pending rounds of three items, one scan, tickets as PDF files.
void BM_Dispatch1000Groups(benchmark::State& state) {
    PosDatabase db(false);
    if (!db.ok()) {
        state.SkipWithError("no SQLite database");
        return;
    }
    gOPDate = QStringLiteral("2024/03/15");
    gOPDateYMD = QStringLiteral("20240315");
    KPFontSize = 14;
    HideTimeMark = QStringLiteral("N");
    // Keeps configuration looked up under the user's folder from affecting the run.
    qputenv("XDG_CONFIG_HOME", db.path(QStringLiteral("config")).toLocal8Bit());
    // Describes the same port as the ports list handed to ScanKPortOrder below; change the two
    // together.
    requireCN().execute(QStringLiteral("INSERT INTO KPORT (KPort, KPortType, KPortName, PrintList, PrintItem) "
                                       "VALUES ('K1', 'EPSONTM', 'K1', 'Y', 'N')"));
    // HOT is the RefKPType that openRow writes.
    requireCN().execute(QStringLiteral("INSERT INTO xxCODE (CodeType, Code, Dscp, Remark) VALUES ('KPTYPE', 'HOT', '熱炒', '')"));
    constexpr int kGroups = 1000;
    for (int i = 0; i < kGroups; ++i) {
        const QString pid = QStringLiteral("T%1").arg(i, 4, 10, QLatin1Char('0'));
        requireCN().execute(QStringLiteral("INSERT INTO ORDERH (OrderPID, TblName, AreaNo, CustTotal, Remark) "
                                           "VALUES (?, ?, 1, 4, '')"),
                            {pid, pid});
        // Same order, time and port, so the three items make one group: 1,000 groups from 3,000
        // rows.
        for (int r = 0; r < 3; ++r) db.openRow(pid, QStringLiteral("K1"));
    }
    // The folder has the port's printer name, K1, and lies under the root the spooler is given.
    QDir().mkpath(db.path(QStringLiteral("printers/K1")));
    spool::FolderSpooler spooler(db.path(QStringLiteral("printers")));
    render::TicketRenderer tmSlip(spooler, printdoc::PrinterProfiles(db.path(QStringLiteral("none.ini"))));
    const std::vector<service::KitchenPort> ports{{"K1", "EPSONTM", "K1", "Y", "N", ""}};

    for (auto _ : state) {
        // The queue and the dispatcher are built afresh with the clock stopped, so the database
        // read that fills the queue is not timed.
        state.PauseTiming();
        ui::GridModel grid;
        queueGrid(grid);
        service::OrderQueue queue(grid);
        service::QueuePoll(requireCN()).AddFG1(queue);
        // The ticket renderer is the one renderer supplied, which suffices as the single port is
        // EPSONTM. The callback taking two strings discards them.
        service::Dispatcher dispatcher(
            requireCN(), {&tmSlip, {}, nullptr}, [&](const QString& p) { return tmSlip.IsPrinterInstalled(p); },
            [](const QString&, const QString&) {}, os::clock());
        state.ResumeTiming();
        dispatcher.ScanKPortOrder(queue, ports, {});
        state.PauseTiming();
        // A firstPending of 0 is taken as nothing left to print, row 0 being the heading. Row 1000
        // is the last group, and a result of 9999 there counts as a failure.
        if (queue.firstPending() != 0 || queue.result(kGroups) == QStringLiteral("9999"))
            state.SkipWithError("not every group printed");
        // Makes the rounds pending again, so that a further iteration would find the same work.
        requireCN().execute(QStringLiteral("UPDATE ORDERI SET KPMark = NULL"));
        state.ResumeTiming();
    }
    // The rate divides by the elapsed wall time: 1,000 groups in 4 seconds show as 250 per second.
    state.counters["groups"] = benchmark::Counter(kGroups * static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = peakMemoryMB();
}
BENCHMARK(BM_Dispatch1000Groups)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return kp::bench::runPrintBenchmarks(argc, argv); }
