// One typical order ticket (20 item rows) printed by PrintKPort from an
// SQLite database: the round read, a number drawn, the ticket laid out and
// handed to a folder printer, through each back end; and the same round as
// the ESC/POS ticket with its strips. Time per round.

#include "foundation/dbconnect.h"
#include "foundation/dialect.h"
#include "foundation/globals.h"
#include "platform/printdoc/escposbackend.h"
#include "benchdatabase.h"
#include "printbenchmain.h"
#include "platform/printdoc/pdfbackend.h"
#include "platform/printdoc/recording.h"
#include "platform/spool/cupsspooler.h"
#include "platform/spool/folderspooler.h"
#include "render/ticketrenderer.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <stdexcept>

using namespace kp;

namespace {

class TicketBench {
public:
    // The round prints on `printer` of `spooler`; by default on the folder
    // printer K1.
    explicit TicketBench(std::unique_ptr<spool::Spooler> spooler = nullptr, QString printer = QStringLiteral("K1"))
        : printer_(std::move(printer)) {
        bench::setUpTicketRound(dir_);
        makeDatabase();
        QDir().mkpath(dir_.filePath("printers/K1"));
        spooler_ = spooler ? std::move(spooler) : std::make_unique<spool::FolderSpooler>(dir_.filePath("printers"));
        w_ = std::make_unique<render::TicketRenderer>(*spooler_, printdoc::PrinterProfiles(dir_.filePath("none.ini")));
    }
    ~TicketBench() {
        w_.reset();
        gCN.reset();
    }
    render::TicketRenderer& renderer() { return *w_; }
    spool::Spooler& spooler() { return *spooler_; }
    bool print() { return w_->PrintKPort("A01", "12:00:00", "K1", "K1", "Y", "N", false); }
    // The ticket and one strip per item row: 21 documents.
    bool printWithStrips() { return w_->PrintKPort("A01", "12:00:00", "K1", printer_, "Y", "Y", false); }
    // Forgets the strip numbers, so every round prints first strips, not
    // supplements with their activity-log rows.
    void resetStripMarks() { requireCN().execute("UPDATE ORDERI SET KSMark = NULL"); }
    // The ESC/POS ticket and its 20 strips: 21 raw jobs.
    bool printEsc() { return w_->ESCKPort("A01", "12:00:00", "K1", "K1", "Y", "Y", false); }
    // Empties the printer's folder, so the job numbering does not list a
    // growing folder.
    void clearPrinter() {
        QDir folder(dir_.filePath("printers/K1"));
        for (const QString& f : folder.entryList(QDir::Files)) folder.remove(f);
    }

private:
    void makeDatabase() {
        db::Connection& cn = bench::openSchemaDatabase(dir_.filePath("pos.db"));
        cn.execute("INSERT INTO ORDERH (OrderPID, TblName, AreaNo, CustTotal, Remark) VALUES ('A01', 'A01', 1, 4, '')");
        cn.execute("INSERT INTO xxCODE (CodeType, Code, Dscp, Remark) VALUES ('KPTYPE', 'HOT', '熱炒', '')");
        for (int i = 0; i < 20; ++i) {
            cn.execute("INSERT INTO ORDERI (OrderPID, OrderTime, KPort, ItemName, ItemType, Qty, Price, Amt, PriceCap, "
                       "Remark, TypeNo, ListNo, RefKPType, OrderUserID) "
                       "VALUES ('A01', '12:00:00', 'K1', ?, 'IT', ?, 120, ?, '', ?, 3, ?, 'HOT', 'S01')",
                       {QStringLiteral("宮保雞丁%1").arg(i), i % 3 + 1, 120 * (i % 3 + 1),
                        i % 4 == 0 ? QStringLiteral("加辣 不要花生") : QString(), i});
        }
    }

    QString printer_;
    QTemporaryDir dir_;
    std::unique_ptr<spool::Spooler> spooler_;
    std::unique_ptr<render::TicketRenderer> w_;
};

void run(benchmark::State& state, std::shared_ptr<const printdoc::Backend> backend) {
    TicketBench b;
    b.renderer().vsp().setBackend(printdoc::OutputKind::Pdf, std::move(backend));
    for (auto _ : state)
        if (!b.print()) state.SkipWithError("PrintKPort failed");
}

void BM_PrintKPortToRecording(benchmark::State& state) { run(state, std::make_shared<printdoc::RecordingBackend>()); }
BENCHMARK(BM_PrintKPortToRecording)->Unit(benchmark::kMillisecond);

void BM_PrintKPortToPdf(benchmark::State& state) { run(state, std::make_shared<printdoc::PdfBackend>()); }
BENCHMARK(BM_PrintKPortToPdf)->Unit(benchmark::kMillisecond);

void BM_PrintKPortToEscPos(benchmark::State& state) { run(state, std::make_shared<printdoc::EscPosBackend>()); }
BENCHMARK(BM_PrintKPortToEscPos)->Unit(benchmark::kMillisecond);

// The ticket and its 20 strips (numbers drawn, KSMark written) through a
// back end; the folder emptied and the marks forgotten between rounds.
void runWithStrips(benchmark::State& state, std::shared_ptr<const printdoc::Backend> backend) {
    TicketBench b;
    b.renderer().vsp().setBackend(printdoc::OutputKind::Pdf, std::move(backend));
    for (auto _ : state) {
        if (!b.printWithStrips()) state.SkipWithError("PrintKPort with strips failed");
        state.PauseTiming();
        b.clearPrinter();
        b.resetStripMarks();
        state.ResumeTiming();
    }
}

void BM_TicketAndStripsToPdf(benchmark::State& state) { runWithStrips(state, std::make_shared<printdoc::PdfBackend>()); }
BENCHMARK(BM_TicketAndStripsToPdf)->Unit(benchmark::kMillisecond);

void BM_TicketAndStripsToEscPos(benchmark::State& state) {
    runWithStrips(state, std::make_shared<printdoc::EscPosBackend>());
}
BENCHMARK(BM_TicketAndStripsToEscPos)->Unit(benchmark::kMillisecond);

// A raw queue (no driver, output to /dev/null) on the print server libcups
// finds, for the life of the object.
class RawQueue {
public:
    RawQueue() : name_(QStringLiteral("kp_bench_%1").arg(QCoreApplication::applicationPid())) {
        created_ = QProcess::execute(QStringLiteral("lpadmin"), {"-p", name_, "-E", "-v", "file:///dev/null"}) == 0;
    }
    ~RawQueue() {
        if (created_) QProcess::execute(QStringLiteral("lpadmin"), {"-x", name_});
    }
    RawQueue(const RawQueue&) = delete;
    RawQueue& operator=(const RawQueue&) = delete;
    bool created() const { return created_; }
    const QString& name() const { return name_; }

private:
    QString name_;
    bool created_ = false;
};

// The ticket and its 20 strips dispatched to a raw CUPS queue, as one scan of
// the service does: the ESC/POS raster handed to the print server as 21 raw
// jobs. Needs a print server: CUPS_SERVER of the test servers
// (`source scripts/test-servers; start_test_servers`).
void BM_TicketAndStripsToCupsRawQueue(benchmark::State& state) {
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER")) {
        state.SkipWithError("CUPS_SERVER is not set: start the test servers first");
        return;
    }
    RawQueue queue;
    if (!queue.created()) {
        state.SkipWithError("lpadmin could not make a raw queue");
        return;
    }
    TicketBench b(std::make_unique<spool::CupsSpooler>(), queue.name());
    for (auto _ : state) {
        {
            const spool::ScanScope scan(b.spooler());
            if (!b.printWithStrips()) state.SkipWithError("PrintKPort with strips failed");
        }
        state.PauseTiming();
        b.resetStripMarks();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TicketAndStripsToCupsRawQueue)->Unit(benchmark::kMillisecond)->UseRealTime();

// The ESC/POS ticket with its strips as raw jobs: the round read, a number
// drawn, 21 jobs of text-mode bytes handed to the folder printer.
void BM_ESCKPortTicketAndStrips(benchmark::State& state) {
    TicketBench b;
    for (auto _ : state) {
        if (!b.printEsc()) state.SkipWithError("ESCKPort failed");
        state.PauseTiming();
        b.clearPrinter();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ESCKPortTicketAndStrips)->Unit(benchmark::kMillisecond);

// The 58 mm ticket of the same 20 rows through each back end (a number
// drawn per run, nothing marked).
void runList58(benchmark::State& state, std::shared_ptr<const printdoc::Backend> backend) {
    TicketBench b;
    b.renderer().vsp().setBackend(printdoc::OutputKind::Pdf, std::move(backend));
    for (auto _ : state)
        if (!b.renderer().PrintList58("A01", "12:00:00", "K1", "K1", "Y", "N", false))
            state.SkipWithError("PrintList58 failed");
}

void BM_PrintList58ToRecording(benchmark::State& state) {
    runList58(state, std::make_shared<printdoc::RecordingBackend>());
}
BENCHMARK(BM_PrintList58ToRecording)->Unit(benchmark::kMillisecond);

void BM_PrintList58ToPdf(benchmark::State& state) { runList58(state, std::make_shared<printdoc::PdfBackend>()); }
BENCHMARK(BM_PrintList58ToPdf)->Unit(benchmark::kMillisecond);

void BM_PrintList58ToEscPos(benchmark::State& state) { runList58(state, std::make_shared<printdoc::EscPosBackend>()); }
BENCHMARK(BM_PrintList58ToEscPos)->Unit(benchmark::kMillisecond);

// The item-list ticket of the same 20 rows, to the recording and to PDF (a
// number drawn per run, nothing marked).
template <bool pdf>
void BM_PrintListItem(benchmark::State& state) {
    TicketBench b;
    b.renderer().vsp().setBackend(printdoc::OutputKind::Pdf, pdf ? std::shared_ptr<const printdoc::Backend>(
                                                                     std::make_shared<printdoc::PdfBackend>())
                                                               : std::make_shared<printdoc::RecordingBackend>());
    for (auto _ : state)
        if (!b.renderer().PrintListItem("A01", "12:00:00", "K1", "K1", "Y", "N", false))
            state.SkipWithError("PrintListItem failed");
}
BENCHMARK(BM_PrintListItem<false>)->Name("BM_PrintListItemToRecording")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintListItem<true>)->Name("BM_PrintListItemToPdf")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return kp::bench::runPrintBenchmarks(argc, argv); }

