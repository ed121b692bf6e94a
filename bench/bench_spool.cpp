// A job for a folder printer: submitted, then the printer's waiting jobs
// asked for, as the service does for every ticket; into an empty folder and
// into one already holding 1,000 jobs. Each job is taken away again, so the
// folder holds the same number of files throughout.
//
// On the test print server ($CUPS_SERVER, as scripts/test-servers starts
// it; skipped without one): a scan that prints a ticket and a strip on the
// raw queue "kp_raw", with the CUPS requests it costs counted from the
// server's access log; the look-up of cut jobs at a scan's start with none
// to ask about; the look-up of one cut job; a job watched until the server
// completed it, and a scan with none watched. Without a server: the disk's
// cost of the watch list per job.

#include "platform/spool/cupsspooler.h"
#include "platform/spool/folderspooler.h"
#include "platform/spool/jobwatchlist.h"
#include "printbenchmain.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using kp::spool::CupsSpooler;

const QString kRawQueue = QStringLiteral("kp_raw");

// The IPP operations the test server logged since the last call, by name.
class ServerRequests {
public:
    ServerRequests() { take(); }
    QMap<QString, int> take() {
        QMap<QString, int> ops;
        QFile log(QFileInfo(qEnvironmentVariable("CUPS_SERVER")).absolutePath() + QStringLiteral("/log/access_log"));
        if (!log.open(QIODevice::ReadOnly)) return ops;
        log.seek(from_);
        for (const QByteArray& line : log.readAll().split('\n')) {
            // ... "POST /printers/q HTTP/1.1" 200 123 Create-Job successful-ok
            const QList<QByteArray> words = line.split(' ');
            if (words.size() >= 2 && line.contains("POST")) ++ops[QString::fromLatin1(words[words.size() - 2])];
        }
        from_ = log.pos();
        return ops;
    }

private:
    qint64 from_ = 0;
};

bool skipWithoutServer(benchmark::State& state) {
    if (!qEnvironmentVariableIsEmpty("CUPS_SERVER")) return false;
    state.SkipWithError("CUPS_SERVER is not set (scripts/test-servers starts the test print server)");
    return true;
}

// One scan as the service runs it: the installed-printer check, a ticket and
// a strip. Counters: requests per job (Create-Job and Send-Document),
// descriptions of the queue per scan, requests of any other kind per scan.
void BM_CupsScanTicketAndStrip(benchmark::State& state) {
    if (skipWithoutServer(state)) return;
    CupsSpooler spooler;
    const QByteArray ticket(4000, 'x');
    const QByteArray strip(1500, 'x');
    ServerRequests requests;
    for (auto _ : state) {
        const kp::spool::ScanScope scan(spooler);
        benchmark::DoNotOptimize(spooler.isInstalled(kRawQueue));
        benchmark::DoNotOptimize(spooler.submitRaw(kRawQueue, QStringLiteral("[kp_raw] 總單號:0001"), ticket));
        benchmark::DoNotOptimize(spooler.submitRaw(kRawQueue, QStringLiteral("[kp_raw] 菜條號: 0001"), strip));
    }
    const QMap<QString, int> ops = requests.take();
    const double scans = static_cast<double>(state.iterations());
    int others = 0;
    for (auto it = ops.begin(); it != ops.end(); ++it)
        if (it.key() != u"Create-Job" && it.key() != u"Send-Document" && it.key() != u"Get-Printer-Attributes")
            others += it.value();
    state.counters["requests_per_job"] = (ops.value(QStringLiteral("Create-Job")) + ops.value(QStringLiteral("Send-Document"))) / (2 * scans);
    state.counters["descriptions_per_scan"] = ops.value(QStringLiteral("Get-Printer-Attributes")) / scans;
    state.counters["other_requests_per_scan"] = others / scans;
}
BENCHMARK(BM_CupsScanTicketAndStrip)->Unit(benchmark::kMillisecond)->UseRealTime();

// The look-up a scan makes before printing when no job is cut: nothing to
// ask the server.
void BM_CupsCutJobsNoneToAsk(benchmark::State& state) {
    if (skipWithoutServer(state)) return;
    CupsSpooler spooler;
    ServerRequests requests;
    for (auto _ : state) {
        for (const kp::spool::CutJob& job : spooler.cutJobs()) {
            QString seen;
            benchmark::DoNotOptimize(spooler.settleCutJob(job, seen));
        }
    }
    int asked = 0;
    for (const int n : requests.take()) asked += n;
    state.counters["requests_per_scan"] = asked / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CupsCutJobsNoneToAsk)->Unit(benchmark::kNanosecond)->UseRealTime();

// One cut job asked about: a job the server holds with its document (a
// queue that takes no jobs out keeps it pending), counted as on paper.
void BM_CupsCutJobOneLookUp(benchmark::State& state) {
    if (skipWithoutServer(state)) return;
    const QString queue = QStringLiteral("kp_bench_cut");
    const auto tool = [](const QString& name, const QStringList& args) {
        QProcess p;
        p.start(name, args);
        return p.waitForFinished(30000) && p.exitCode() == 0;
    };
    const QString out = qEnvironmentVariable("KITCHENPRINT_TEST_CUPS_OUT") + u'/' + queue + QStringLiteral(".out");
    if (!tool(QStringLiteral("lpadmin"), {QStringLiteral("-p"), queue, QStringLiteral("-E"), QStringLiteral("-v"), QStringLiteral("testfile:") + out}) ||
        !tool(QStringLiteral("cupsdisable"), {queue})) {
        state.SkipWithError("cannot make the queue");
        return;
    }
    CupsSpooler spooler;
    const kp::spool::CutJob job{queue, spooler.submitRaw(queue, QStringLiteral("cut"), "cut"), QStringLiteral("cut"),
                                kp::spool::CutStage::DocumentSent};
    ServerRequests requests;
    for (auto _ : state) {
        spooler.keepCutJobs({job});
        QString seen;
        if (spooler.settleCutJob(job, seen) != kp::spool::CutJobFate::OnPaper) state.SkipWithError("not on paper");
    }
    int asked = 0;
    for (const int n : requests.take()) asked += n;
    state.counters["requests_per_lookup"] = asked / static_cast<double>(state.iterations());
    tool(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue});
}
BENCHMARK(BM_CupsCutJobOneLookUp)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A job watched until the server has it for good, as the service runs it:
// submitted on a scan, then the scans that follow ask about the watched
// jobs until the server reports them completed (the queue prints into a
// file at once). Counters: all requests per job, the scans' own per job.
void BM_CupsWatchedJob(benchmark::State& state) {
    if (skipWithoutServer(state)) return;
    QTemporaryDir dir;
    CupsSpooler spooler;
    QStringList lines;
    spooler.setWatchFile(dir.filePath(QStringLiteral("WATCHED.json")), lines);
    const QByteArray ticket(4000, 'x');
    ServerRequests requests;
    int scans = 0;
    for (auto _ : state) {
        {
            const kp::spool::ScanScope scan(spooler);
            benchmark::DoNotOptimize(spooler.submitRaw(kRawQueue, QStringLiteral("[kp_raw] 總單號:0001"), ticket));
        }
        while (spooler.watching()) {
            spooler.settleWatchedJobs(lines);
            ++scans;
        }
    }
    const QMap<QString, int> ops = requests.take();
    int all = 0;
    for (const int n : ops) all += n;
    const double jobs = static_cast<double>(state.iterations());
    state.counters["requests_per_job"] = all / jobs;
    state.counters["watch_requests_per_job"] = (ops.value(QStringLiteral("Get-Jobs")) + ops.value(QStringLiteral("Get-Job-Attributes"))) / jobs;
    state.counters["scans_per_job"] = scans / jobs;
}
BENCHMARK(BM_CupsWatchedJob)->Unit(benchmark::kMillisecond)->UseRealTime();

// A scan with no job watched: nothing to ask the server.
void BM_CupsWatchIdleScan(benchmark::State& state) {
    if (skipWithoutServer(state)) return;
    CupsSpooler spooler;
    ServerRequests requests;
    QStringList lines;
    for (auto _ : state) benchmark::DoNotOptimize(spooler.settleWatchedJobs(lines));
    int asked = 0;
    for (const int n : requests.take()) asked += n;
    state.counters["requests_per_scan"] = asked / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CupsWatchIdleScan)->Unit(benchmark::kNanosecond)->UseRealTime();

// What the watch costs the disk per job: the document and the list written
// and flushed when the job is accepted, the list again when it leaves;
// with `range(0)` other jobs on the list.
void BM_WatchListFlush(benchmark::State& state) {
    QTemporaryDir dir;
    kp::spool::JobWatchList list;
    list.setPath(dir.filePath(QStringLiteral("WATCHED.json")));
    const QByteArray document(8000, 'x');
    const auto job = [&](int id) {
        kp::spool::WatchedJob j;
        j.printer = QStringLiteral("K1");
        j.id = id;
        j.title = QStringLiteral("[K1] 總單號:0001");
        QByteArray doc = document;
        doc.append(QByteArray::number(id));
        j.digest = QCryptographicHash::hash(doc, QCryptographicHash::Sha256).toHex();
        j.size = doc.size();
        return std::pair{j, doc};
    };
    for (int i = 0; i < state.range(0); ++i) {
        const auto [j, doc] = job(100000 + i);
        list.accepted(j, doc);
    }
    int id = 1;
    for (auto _ : state) {
        const auto [j, doc] = job(id++);
        list.accepted(j, doc);
        list.drop(j.printer, j.id);
    }
}
BENCHMARK(BM_WatchListFlush)->Arg(0)->Arg(50)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_FolderJob(benchmark::State& state) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("K1"));
    QDir().mkpath(folder);
    kp::spool::FolderSpooler spooler(dir.path());
    for (int i = 0; i < state.range(0); ++i) spooler.submitRaw(QStringLiteral("K1"), QStringLiteral("old"), "x");
    const QByteArray ticket(4000, 'x');
    for (auto _ : state) {
        const int id = spooler.submitDocument(QStringLiteral("K1"), QStringLiteral("[K1] 總單號:0001"), ticket);
        benchmark::DoNotOptimize(spooler.jobs(QStringLiteral("K1")));
        state.PauseTiming();
        QFile::remove(QDir(folder).filePath(kp::spool::FolderSpooler::jobFileName(id, QStringLiteral("[K1] 總單號:0001"), QStringLiteral("pdf"))));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FolderJob)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return kp::bench::runPrintBenchmarks(argc, argv); }
