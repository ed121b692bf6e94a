#pragma once
// The main of the print benchmarks: the project's fonts, a Qt application
// on the offscreen platform unless another is chosen, then the benchmarks.

#include "platform/printdoc/fonts.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace kp::bench {

inline int runPrintBenchmarks(int argc, char** argv) {
    kp::printdoc::useProjectFonts();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace kp::bench
