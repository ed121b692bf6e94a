// One label round of 20 labels (ten items of two units, each with its
// add-on) printed by the label job from an SQLite database: the round read,
// a run number and ten label numbers drawn and stored, the labels drawn and
// handed to a folder label printer with the bell, through each back end.
// Time per round and per label.

#include "foundation/dbconnect.h"
#include "foundation/globals.h"
#include "labels/labelrenderer.h"
#include "platform/printdoc/escposbackend.h"
#include "platform/printdoc/pdfbackend.h"
#include "platform/printdoc/recording.h"
#include "platform/spool/folderspooler.h"
#include "benchdatabase.h"
#include "printbenchmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <stdexcept>

using namespace kp;

namespace {

constexpr int kLabels = 20;

class LabelBench {
public:
    LabelBench() {
        qputenv("XDG_CONFIG_HOME", dir_.filePath("config").toLocal8Bit());
        gLogFile = dir_.filePath("kitchenprint.LOG");
        gErrFile = dir_.filePath("kitchenprint.ERR");
        gOPDate = "2024/03/15";
        gOPDateYMD = "20240315";
        makeDatabase();
        QDir().mkpath(dir_.filePath("printers/L1"));
        QFile profile(dir_.filePath("printers/L1/profile"));
        if (!profile.open(QIODevice::WriteOnly)) throw std::runtime_error("no printer profile");
        profile.write("kind=label\nwidth=2835\nheight=1984\n");
        profile.close();
        spooler_ = std::make_unique<spool::FolderSpooler>(dir_.filePath("printers"));
        w_ = std::make_unique<labels::LabelRenderer>(*spooler_, printdoc::PrinterProfiles(dir_.filePath("none.ini")));
    }
    ~LabelBench() {
        w_.reset();
        gCN.reset();
    }
    labels::LabelRenderer& renderer() { return *w_; }
    bool print() {
        QString mark;
        return w_->PrintKPort("A01", "12:00:00", "L1", "L1", mark, "WINP35");
    }
    // Forgets the label numbers and empties the printer's folder, so every
    // round prints first labels into an empty folder.
    void reset() {
        requireCN().execute("UPDATE ORDERI SET KSMark = NULL");
        QDir folder(dir_.filePath("printers/L1"));
        for (const QString& f : folder.entryList(QDir::Files))
            if (f != QLatin1String("profile")) folder.remove(f);
    }

private:
    void makeDatabase() {
        db::Connection& cn = bench::openSchemaDatabase(dir_.filePath("pos.db"));
        cn.execute("INSERT INTO ORDERH (OrderPID, TblName, AreaNo, CustTotal, Remark) VALUES ('A01', 'A01', 1, 4, '')");
        int listNo = 0;
        for (int i = 0; i < kLabels / 2; ++i) {
            const QString sql = "INSERT INTO ORDERI (OrderPID, OrderTime, KPort, ItemName, ItemType, Qty, Price, Amt, "
                                "PriceCap, Remark, TypeNo, ListNo, RefKPType, TblName, TblSeq) "
                                "VALUES ('A01', '12:00:00', 'L1', ?, ?, ?, ?, ?, '', ?, 8, ?, 'F', 'A01', 3)";
            cn.execute(sql, {QStringLiteral("珍珠奶茶%1").arg(i), "IT", 2, 65, 130, QStringLiteral("少冰"), ++listNo});
            cn.execute(sql, {QStringLiteral("加珍珠"), "A1", 1, 10, 10, QString(), ++listNo});
        }
    }

    QTemporaryDir dir_;
    std::unique_ptr<spool::FolderSpooler> spooler_;
    std::unique_ptr<labels::LabelRenderer> w_;
};

void run(benchmark::State& state, std::shared_ptr<const printdoc::Backend> backend) {
    LabelBench b;
    b.renderer().vsp().setBackend(printdoc::OutputKind::Pdf, std::move(backend));
    for (auto _ : state) {
        if (!b.print()) state.SkipWithError("PrintKPort failed");
        state.PauseTiming();
        b.reset();
        state.ResumeTiming();
    }
    state.counters["per_label"] =
        benchmark::Counter(kLabels, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_LabelRoundToRecording(benchmark::State& state) { run(state, std::make_shared<printdoc::RecordingBackend>()); }
BENCHMARK(BM_LabelRoundToRecording)->Unit(benchmark::kMillisecond);

void BM_LabelRoundToPdf(benchmark::State& state) { run(state, std::make_shared<printdoc::PdfBackend>()); }
BENCHMARK(BM_LabelRoundToPdf)->Unit(benchmark::kMillisecond);

void BM_LabelRoundToEscPos(benchmark::State& state) { run(state, std::make_shared<printdoc::EscPosBackend>()); }
BENCHMARK(BM_LabelRoundToEscPos)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return kp::bench::runPrintBenchmarks(argc, argv); }
