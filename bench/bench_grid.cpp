// The order queue grid over a long service day: appending polled groups,
// finding a port's row, scrolling, and the tab-separated save at exit.

#include "platform/ui/flexgrid.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QString queueRow(int i) {
    return QStringLiteral("%1\t12:%2:05\tP%3\tK%4\t%5")
        .arg(i)
        .arg(i % 60, 2, 10, QChar(u'0'))
        .arg(i)
        .arg(i % 7)
        .arg(i, 4, 10, QChar(u'0'));
}

void fillQueue(kp::ui::FlexGrid& g, int rows) {
    g.setFormatString(QStringLiteral("^桌次序號|^點單時間|桌次代號|送廚出口|列印單號"));
    g.setRedraw(false);
    for (int i = 1; i <= rows; ++i) g.AddItem(queueRow(i));
    g.setRedraw(true);
}

// Appending `range(0)` rows to an empty queue, drawing off as the poll does.
void BM_QueueAddItem(benchmark::State& state) {
    for (auto _ : state) {
        kp::ui::FlexGrid g;
        fillQueue(g, static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(g.Rows());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_QueueAddItem)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// One more poll's group on a queue that already holds `range(0)` rows.
void BM_QueueAppendToLongQueue(benchmark::State& state) {
    kp::ui::FlexGrid g;
    fillQueue(g, static_cast<int>(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        g.AddItem(queueRow(++i));
        if (g.Rows() > state.range(0) + 1000) {
            state.PauseTiming();
            g.setRows(static_cast<int>(state.range(0)) + 1);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_QueueAppendToLongQueue)->Arg(10000);

// The dispatcher's look-up of a text near the end of a long column.
void BM_FindRowNearTheEnd(benchmark::State& state) {
    kp::ui::FlexGrid g;
    fillQueue(g, static_cast<int>(state.range(0)));
    const QString wanted = QStringLiteral("P%1").arg(state.range(0) - 1);
    for (auto _ : state) benchmark::DoNotOptimize(g.FindRow(wanted, -1, 2));
}
BENCHMARK(BM_FindRowNearTheEnd)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_SaveGridTabText(benchmark::State& state) {
    kp::ui::FlexGrid g;
    fillQueue(g, static_cast<int>(state.range(0)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("GDL.TXT"));
    for (auto _ : state) g.SaveGrid(path, kp::ui::GridFileFormat::TabText);
}
BENCHMARK(BM_SaveGridTabText)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
