// A job for a folder printer: submitted, then the printer's waiting jobs
// asked for, as the service does for every ticket; into an empty folder and
// into one already holding 1,000 jobs. Each job is taken away again, so the
// folder holds the same number of files throughout.

#include "platform/spool/folderspooler.h"
#include "printbenchmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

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
