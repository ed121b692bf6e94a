// The report window's export of a large report: 100,000 rows of 10 columns
// to comma-separated text, to a new workbook and into a workbook template.
// Run one benchmark per process (--benchmark_filter) to read its own peak
// memory.

#include "foundation/windows/reportwindow.h"
#include "platform/ui/flexgrid.h"
#include "printbenchmain.h"

#include <QFile>
#include <QTemporaryDir>
#include <sys/resource.h>

namespace {

constexpr int kColumns = 10;

void fillReport(kp::ReportWindow& w, int rows) {
    w.ResetPage(kColumns);
    QStringList cells;
    for (int c = 0; c < kColumns; ++c) cells << QString();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < kColumns; ++c) cells[c] = c == 1 ? QStringLiteral("品項名稱%1").arg(r) : QString::number(r * kColumns + c);
        w.fgList().addRow(cells);
    }
}

// The process's peak resident memory, MB.
double peakMegabytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

void BM_ExportCsv(benchmark::State& state) {
    kp::ReportWindow w;
    fillReport(w, static_cast<int>(state.range(0)));
    QTemporaryDir dir;
    for (auto _ : state) w.SaveCSV(dir.path(), QStringLiteral("R"));
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_ExportCsv)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportWorkbook(benchmark::State& state) {
    kp::ReportWindow w;
    fillReport(w, static_cast<int>(state.range(0)));
    QTemporaryDir dir;
    for (auto _ : state) w.Save2XLS(w.fgList(), dir.filePath(QStringLiteral("R.xlsx")));
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_ExportWorkbook)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportTemplate(benchmark::State& state) {
    kp::ReportWindow w;
    QTemporaryDir dir;
    // The template: a workbook whose sheet REPORT holds a heading row.
    const QString templ = dir.filePath(QStringLiteral("Report.xlsx"));
    w.ResetPage(kColumns);
    w.Save2XLS(w.fgList(), templ);
    fillReport(w, static_cast<int>(state.range(0)));
    const QString target = dir.filePath(QStringLiteral("R.xlsx"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(target);
        QFile::copy(templ, target);
        state.ResumeTiming();
        w.Save2SampleXLS(w.fgList(), target);
    }
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_ExportTemplate)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return kp::bench::runPrintBenchmarks(argc, argv); }
