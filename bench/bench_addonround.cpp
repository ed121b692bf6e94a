// One round of 1,000 rows whose first half are add-ons opening it (the
// guest swaps extras on dishes sent earlier: 加蒜 -1, 加起司 +1, each on a
// strip and a label of its own), then 500 dishes: printed as strips (with
// the round's ticket) and as "WINP35" labels from an SQLite database to a
// recording; and rounds of half and twice the rows, so the cost per row
// shows whether it grows with the rows or their square. Time per round and
// per row.

#include "foundation/dbconnect.h"
#include "foundation/globals.h"
#include "labels/labelrenderer.h"
#include "platform/printdoc/recording.h"
#include "platform/spool/folderspooler.h"
#include "render/ticketrenderer.h"
#include "benchdatabase.h"
#include "printbenchmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <stdexcept>

using namespace kp;

namespace {

class AddOnRound {
public:
    explicit AddOnRound(int rows) {
        bench::setUpTicketRound(dir_);
        makeDatabase(rows);
        for (const char* port : {"K1", "L1"}) QDir().mkpath(dir_.filePath(QStringLiteral("printers/") + port));
        QFile profile(dir_.filePath("printers/L1/profile"));
        if (!profile.open(QIODevice::WriteOnly)) throw std::runtime_error("no printer profile");
        profile.write("kind=label\nwidth=2835\nheight=1984\n");
        profile.close();
        spooler_ = std::make_unique<spool::FolderSpooler>(dir_.filePath("printers"));
    }
    ~AddOnRound() { gCN.reset(); }

    spool::Spooler& spooler() { return *spooler_; }
    const QTemporaryDir& dir() const { return dir_; }
    // Forgets the numbers and empties the printers' folders, so every round
    // prints first strips and labels into empty folders.
    void reset() {
        requireCN().execute("UPDATE ORDERI SET KSMark = NULL");
        for (const char* port : {"K1", "L1"}) {
            QDir folder(dir_.filePath(QStringLiteral("printers/") + port));
            for (const QString& f : folder.entryList(QDir::Files))
                if (f != QLatin1String("profile")) folder.remove(f);
        }
    }

private:
    void makeDatabase(int rows) {
        db::Connection& cn = bench::openSchemaDatabase(dir_.filePath("pos.db"));
        cn.execute("INSERT INTO ORDERH (OrderPID, TblName, AreaNo, CustTotal, Remark) VALUES ('A01', 'A01', 1, 4, '')");
        cn.execute("INSERT INTO xxCODE (CodeType, Code, Dscp, Remark) VALUES ('KPTYPE', 'HOT', '熱炒', '')");
        const QString sql = "INSERT INTO ORDERI (OrderPID, OrderTime, KPort, ItemName, ItemType, Qty, Price, Amt, "
                            "PriceCap, Remark, TypeNo, ListNo, RefKPType, TblName, TblSeq, OrderUserID) "
                            "VALUES ('A01', '12:00:00', ?, ?, ?, ?, ?, ?, '', '', 3, ?, 'HOT', 'A01', 3, 'S01')";
        for (const char* port : {"K1", "L1"}) {
            int listNo = 0;
            for (int i = 0; i < rows / 2; ++i) {
                const bool takenBack = i % 2 == 0;
                cn.execute(sql, {port, takenBack ? QStringLiteral("加蒜") : QStringLiteral("加起司"), "A1",
                                 takenBack ? -1 : 1, 15, takenBack ? -15 : 15, ++listNo});
            }
            for (int i = rows / 2; i < rows; ++i)
                cn.execute(sql, {port, QStringLiteral("排骨飯%1").arg(i), "IT", 1, 90, 90, ++listNo});
        }
    }

    QTemporaryDir dir_;
    std::unique_ptr<spool::FolderSpooler> spooler_;
};

void setRowRate(benchmark::State& state) {
    state.counters["per_row"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                   benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_AddOnRoundStrips(benchmark::State& state) {
    AddOnRound round(static_cast<int>(state.range(0)));
    render::TicketRenderer w(round.spooler(), printdoc::PrinterProfiles(round.dir().filePath("none.ini")));
    w.vsp().setBackend(printdoc::OutputKind::Pdf, std::make_shared<printdoc::RecordingBackend>());
    for (auto _ : state) {
        if (!w.PrintKPort("A01", "12:00:00", "K1", "K1", "Y", "Y", false)) state.SkipWithError("PrintKPort failed");
        state.PauseTiming();
        round.reset();
        state.ResumeTiming();
    }
    setRowRate(state);
}
BENCHMARK(BM_AddOnRoundStrips)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_AddOnRoundLabels(benchmark::State& state) {
    AddOnRound round(static_cast<int>(state.range(0)));
    labels::LabelRenderer w(round.spooler(), printdoc::PrinterProfiles(round.dir().filePath("none.ini")));
    w.vsp().setBackend(printdoc::OutputKind::Pdf, std::make_shared<printdoc::RecordingBackend>());
    for (auto _ : state) {
        QString mark;
        if (!w.PrintKPort("A01", "12:00:00", "L1", "L1", mark, "WINP35")) state.SkipWithError("PrintKPort failed");
        state.PauseTiming();
        round.reset();
        state.ResumeTiming();
    }
    setRowRate(state);
}
BENCHMARK(BM_AddOnRoundLabels)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return kp::bench::runPrintBenchmarks(argc, argv); }
