// A 20-row kitchen ticket drawn on the print control and written as ESC/POS
// bytes for a receipt printer on a raw queue: the raster commands of a
// thermal printer (with its red plane) and the bit images of an impact
// printer. Time and bytes per ticket, and the cost of the raster alone: the
// drawn ticket's pages turned into printer dots.

#include "platform/printdoc/dotplane.h"
#include "platform/printdoc/escposbackend.h"
#include "printbenchmain.h"
#include "sampleticket.h"

#include <benchmark/benchmark.h>

using namespace kp::printdoc;

namespace {

void ticketToEscPos(benchmark::State& state, GraphicsFamily family) {
    kp::bench::TicketBench b;
    const EscPosBackend escpos;
    qint64 bytes = 0;
    for (auto _ : state) {
        kp::bench::drawTicket(b.vsp());
        Document doc = *b.vsp().document();
        doc.profile.graphics = family;
        bytes = escpos.render(doc).size();
    }
    state.counters["escpos_bytes"] = static_cast<double>(bytes);
}

void BM_TicketToEscPosRaster(benchmark::State& state) { ticketToEscPos(state, GraphicsFamily::Raster); }
BENCHMARK(BM_TicketToEscPosRaster)->Unit(benchmark::kMicrosecond);

void BM_TicketToEscPosBitImage(benchmark::State& state) { ticketToEscPos(state, GraphicsFamily::BitImage); }
BENCHMARK(BM_TicketToEscPosBitImage)->Unit(benchmark::kMicrosecond);

void BM_TicketRaster(benchmark::State& state) {
    kp::bench::TicketBench b;
    kp::bench::drawTicket(b.vsp());
    const Document doc = *b.vsp().document();
    qint64 dots = 0;
    for (auto _ : state) {
        for (const Page& page : doc.pages) {
            const PagePlanes planes = rasterisePage(page, doc.profile);
            dots = qint64(planes.black.width()) * planes.black.height();
            benchmark::DoNotOptimize(planes);
        }
    }
    state.counters["dots"] = static_cast<double>(dots);
}
BENCHMARK(BM_TicketRaster)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return kp::bench::runPrintBenchmarks(argc, argv); }
