// Code-page-950 conversion and byte-width columns: the inner loop of every
// ticket line.

#include "foundation/texthelpers.h"
#include "platform/text/cp950.h"

#include <benchmark/benchmark.h>

static void BM_ToAnsi(benchmark::State& state) {
    const QString line = QStringLiteral("宮保雞丁 x2 加辣 不要花生 Kung Pao Chicken");
    for (auto _ : state) benchmark::DoNotOptimize(kp::text::toAnsi(line));
}
BENCHMARK(BM_ToAnsi);

static void BM_AlignLeftB(benchmark::State& state) {
    const QVariant item = QStringLiteral("宮保雞丁加辣不要花生");
    for (auto _ : state) benchmark::DoNotOptimize(kp::AlignLeftB(item, 15));
}
BENCHMARK(BM_AlignLeftB);

BENCHMARK_MAIN();
