// A 20-row kitchen ticket drawn on the print control: the layout alone, and
// the layout with each back end (the recording dump, the PDF a folder or
// driver printer gets). Time per ticket.

#include "platform/printdoc/pdfbackend.h"
#include "platform/printdoc/printcontrol.h"
#include "platform/printdoc/recording.h"
#include "printbenchmain.h"
#include "sampleticket.h"

#include <benchmark/benchmark.h>

using namespace kp::printdoc;
using kp::bench::drawTicket;
using Bench = kp::bench::TicketBench;

namespace {

void BM_TicketLayout(benchmark::State& state) {
    Bench b;
    for (auto _ : state) drawTicket(b.vsp());
}
BENCHMARK(BM_TicketLayout)->Unit(benchmark::kMicrosecond);

void BM_TicketToRecording(benchmark::State& state) {
    Bench b;
    const RecordingBackend recording;
    for (auto _ : state) {
        drawTicket(b.vsp());
        benchmark::DoNotOptimize(recording.render(*b.vsp().document()));
    }
}
BENCHMARK(BM_TicketToRecording)->Unit(benchmark::kMicrosecond);

void BM_TicketToPdf(benchmark::State& state) {
    Bench b;
    const PdfBackend pdf;
    qint64 bytes = 0;
    for (auto _ : state) {
        drawTicket(b.vsp());
        bytes = pdf.render(*b.vsp().document()).size();
    }
    state.counters["pdf_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_TicketToPdf)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return kp::bench::runPrintBenchmarks(argc, argv); }
