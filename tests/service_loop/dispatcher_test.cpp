// The dispatcher's routing and marks, case by case, with a recording ticket
// renderer on an SQLite database.

#include "loopworld.h"

#include "foundation/dbconnect.h"
#include "platform/core/error.h"
#include "platform/os/stopsignals.h"
#include "platform/ui/gridmodel.h"
#include "render/recordingkportrenderer.h"
#include "render/recordingvarianttickets.h"
#include "service/dispatcher.h"

#include <csignal>
#include <gtest/gtest.h>

namespace kp::service {
namespace {

using test::callText;
using test::port;

using render::RecordingKPortRenderer;
using Answer = RecordingKPortRenderer::Answer;

// Each test sets ports, settings, answers, variants and labels on its own fixture first and scans
// afterwards. The dispatcher is built on first use, so renderers have to be in place before the
// first scan.
class DispatchFixture {
public:
    DispatchFixture() : queue(grid) { test::setUpQueueGrid(grid); }

    // Queues one group of one open row and returns the row's RNo.
    qint64 group(const QString& port, const QString& pid = QStringLiteral("A1")) {
        // The database row and the queue entry share time, order and port, because the mark is
        // written back by those keys. The empty fourth field of the entry means no result yet,
        // which makes the group pending.
        const qint64 rno = world.item(pid, QStringLiteral("12:00:00"), port);
        queue.append({QStringLiteral("12:00:00"), pid, port, QString()});
        return rno;
    }

    // Builds the dispatcher once and then hands out the same one, so what it remembers between
    // scans, such as lines already logged, carries over. A test may also put its own dispatcher in
    // d beforehand, or reset d to end it early.
    Dispatcher& dispatcher() {
        if (!d)
            d = std::make_unique<Dispatcher>(
                requireCN(), Renderers{&tm, variants, labels},
                [this](const QString& p) {
                    // A backup printer named BROKEN makes the installed check itself throw, which
                    // is different from answering that the printer is missing.
                    if (p == QStringLiteral("BROKEN")) throw Error(err::PrinterError, QStringLiteral("spooler down"));
                    return tm.IsPrinterInstalled(p);
                },
                [this](const QString& type, const QString& msg) { log << type + u'|' + msg; }, world.env.clock);
        return *d;
    }
    // Ports and settings are passed anew on each scan. The result is true when the queue held a
    // pending group, even if nothing could be printed for it.
    bool scan() { return dispatcher().ScanKPortOrder(queue, ports, settings); }

    test::LoopWorld world{test::DbKind::SQLite};
    ui::GridModel grid;
    OrderQueue queue;
    RecordingKPortRenderer tm;
    // Empty unless a test fills it, so by default a PLIST58 port has no renderer and its rounds
    // stay pending.
    render::VariantTickets variants;
    LabelRunSource labels;
    std::vector<KitchenPort> ports;
    DispatchSettings settings{QString(), QStringLiteral("CPrinter")};
    QStringList log;
    // Declared last so that it is destroyed first: the dispatcher still writes its unwritten
    // numbers to the text log at its end, and its callbacks use tm, log and the world's clock.
    std::unique_ptr<Dispatcher> d;
};

// One group on one set of ports, with the answers the renderer gives and everything the scan
// should leave behind.
struct DispatchCase {
    const char* name;
    std::vector<KitchenPort> ports;
    QString groupPort;
    QString standBy;
    // Printers the installed check reports as present; a backup printer is used only if it is
    // listed here.
    QStringList installed;
    // Taken in order, one per print call: success, the number drawn, and the rows read.
    std::vector<Answer> answers;
    // An empty sort field and "-" are different expectations: the plain EPSONTM ticket gives the
    // first, both EPSON2C copies give the second.
    QStringList calls;     // "printer|list|item|sort", in order
    // Empty means still pending, "-" a group without a port, "--" a port that is not in the list.
    QString result;        // the queue's result cell
    // "<NULL>" stands for a row without a mark.
    QString stored;        // KPMark of the group's row
    QStringList log;       // "type|message"
};

// Two cases traced. With EPSONP2 the first copy fails, so the mark is 9999; the second copy still
// prints, with the item switch at N, and its success does not change the mark. In the XAK
// broadcast, K1 fails, K2 and K5 print number 12, and PB, the PLIST port and the port with NAK are
// passed over. The mark is 0012, and stand-by mode Y does not redirect these tickets to CPrinter.
const std::vector<DispatchCase> kCases = {
    {"TicketPort", {port("K1", "EPSONTM", "P1")}, "K1", "", {}, {{true, 7, {}}}, {"P1|Y|Y|"}, "0007", "0007", {}},
    {"PlistSortsOff", {port("K1", "PLIST", "P1")}, "K1", "", {}, {{true, 7, {}}}, {"P1|Y|Y|Y"}, "0007", "0007", {}},
    {"SecondCopyWithoutStrips",
     {port("K1", "EPSON2C", "P1")}, "K1", "", {}, {{true, 7, {}}, {true, 7, {}}},
     {"P1|Y|Y|-", "P1|Y|N|-"}, "0007", "0007", {}},
    {"FailedFirstCopyIs9999AndSecondStillPrints",
     {port("K1", "EPSONP2", "P1")}, "K1", "", {}, {{false, 0, {}}, {true, 0, {}}},
     {"P1|Y|Y|-", "P1|Y|N|-"}, "9999", "9999", {"K1送廚|送廚失敗, 印表機:P1"}},
    {"StandByYTicketOnlyOnStandByPrinter",
     {port("K1", "EPSON2C", "P1")}, "K1", "Y", {}, {{true, 3, {}}, {true, 3, {}}},
     {"CPrinter|Y||-", "CPrinter|Y|N|-"}, "0003", "0003", {}},
    {"StandBy1TicketOnly", {port("K1", "EPSONTM", "P1")}, "K1", "1", {}, {{true, 3, {}}}, {"CPrinter|Y||"}, "0003",
     "0003", {}},
    {"StandBy2KeepsSwitches", {port("K1", "PLIST", "P1")}, "K1", "2", {}, {{true, 3, {}}}, {"CPrinter|Y|Y|Y"}, "0003",
     "0003", {}},
    {"InstalledBackupWinsOverStandBy",
     {port("K1", "EPSONTM", "P1", "BK")}, "K1", "2", {"BK"}, {{true, 4, {}}}, {"BK|Y|Y|"}, "0004", "0004",
     {"K1送廚|改用備援印表機:BK"}},
    {"BackupNotInstalledKeepsPortPrinter",
     {port("K1", "EPSONTM", "P1", "BK")}, "K1", "", {}, {{true, 4, {}}}, {"P1|Y|Y|"}, "0004", "0004", {}},
    {"FailingInstalledCheckKeepsPortPrinter",
     {port("K1", "EPSONTM", "P1", "BROKEN")}, "K1", "", {}, {{true, 4, {}}}, {"P1|Y|Y|"}, "0004", "0004", {}},
    {"NoPort", {port("K1", "EPSONTM", "P1")}, "", "", {}, {}, {}, "-", "<NULL>", {}},
    {"UnknownPort", {port("K1", "EPSONTM", "P1")}, "K9", "", {}, {}, {}, "--", "<NULL>", {}},
    {"FirstOfTwoRowsOfOnePort",
     {port("K1", "EPSONTM", "P1"), port("K1", "PLIST", "P2")}, "K1", "", {}, {{true, 5, {}}}, {"P1|Y|Y|"}, "0005",
     "0005", {}},
    {"OtherTypeStaysPendingWithoutAnOperationLogLine", {port("K1", "", "P1")}, "K1", "", {}, {}, {}, "", "<NULL>", {}},
    {"UnservedTypeStaysPending",
     {port("K1", "PLIST58", "P1")}, "K1", "", {}, {}, {}, "", "<NULL>",
     {"K1送廚|此印表機型尚未提供列印, 保留待印:PLIST58"}},
    {"BroadcastFirstPrintedNumberIsTheMark",
     {port("K1", "EPSONTM", "P1"), port("K2", "EPSON2C", "P2"), port("PB", "EPSONTM", "P3"),
      port("K3", "PLIST", "P4"), port("K4", "EPSONP2", "P5", "NAK"), port("K5", "EPSONTM", "P6")},
     "XAK", "Y", {}, {{false, 0, {}}, {true, 12, {}}, {true, 12, {}}},
     {"P1|Y||-", "P2|Y||-", "P6|Y||-"}, "0012", "0012", {}},
    {"BroadcastPortWithAGridRowOfAnotherType",
     {port("K1KA", "PLIST58", "P9"), port("K1", "EPSONTM", "P1")}, "K1KA", "", {}, {{true, 2, {}}}, {"P1|Y||-"},
     "0002", "0002", {}},
    {"BroadcastWithoutAnyPrintStaysPending",
     {port("K1", "EPSONTM", "P1"), port("K2", "EPSONP2", "P2")}, "XKA", "", {}, {{false, 0, {}}, {false, 0, {}}},
     {"P1|Y||-", "P2|Y||-"}, "", "<NULL>", {}},
};

class DispatchCaseTest : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(DispatchCaseTest, RoutesPrintsAndMarks) {
    const DispatchCase& c = GetParam();
    DispatchFixture f;
    f.ports = c.ports;
    // Only the mode varies between cases; the stand-by printer stays CPrinter from the fixture.
    f.settings.StandByMode = c.standBy;
    f.tm.installed = c.installed;
    f.tm.answers = c.answers;
    const qint64 rno = f.group(c.groupPort);

    // Holds for groups without a usable port too, since they were pending when the scan began.
    EXPECT_TRUE(f.scan());

    QStringList calls;
    for (const auto& call : f.tm.calls) calls << callText(call);
    EXPECT_EQ(calls, c.calls);
    for (const auto& call : f.tm.calls) {
        // The renderer is told the group's port, not the port whose printer is used: the broadcast
        // tickets on P1, P2 and P6 all carry XAK.
        EXPECT_EQ(call.pvKPort, c.groupPort);
        EXPECT_FALSE(call.pvPreview);
    }
    // Queue rows count from 1, so this is the only group's cell.
    EXPECT_EQ(f.queue.result(1), c.result);
    EXPECT_EQ(f.world.markOf(rno), c.stored);
    EXPECT_EQ(f.log, c.log);

    // A second scan leaves a decided group alone and logs nothing new.
    f.tm.answers = c.answers;
    const auto callsBefore = f.tm.calls.size();
    f.scan();
    // A group left pending may print again. The broadcast in which both printers fail is tried
    // anew on the second scan, so its call count is not compared.
    if (!c.result.isEmpty()) {
        EXPECT_EQ(f.tm.calls.size(), callsBefore);
    }
    // Covers the port types that cannot be printed: they are looked at again on each scan, but
    // their note must not be repeated.
    if (c.result.isEmpty() && c.calls.isEmpty()) {
        EXPECT_EQ(f.log, c.log);
    }
}

// The case name becomes part of the test name, so it has to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, DispatchCaseTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Two ports with two groups each give one line per port, naming the first group. K7 turns up only
// before the third scan and still gets a line, so the limit is per port and not one line for the
// whole run.
TEST(Dispatcher, UnknownPortsAndTypesAreNamedOnceARunInTheTextLog) {
    DispatchFixture f;
    f.ports = {port("K1", "EPSONTM", "P1"), port("K8", "XYZ", "P1")};
    f.group(QStringLiteral("K9"), QStringLiteral("A1"));
    f.group(QStringLiteral("K9"), QStringLiteral("A2"));
    f.group(QStringLiteral("K8"), QStringLiteral("A3"));
    f.group(QStringLiteral("K8"), QStringLiteral("A4"));
    f.scan();
    f.scan();  // the K8 rounds are looked at again
    f.group(QStringLiteral("K7"), QStringLiteral("A5"));
    f.scan();

    const QStringList lines = f.world.textLog().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << qPrintable(f.world.textLog());
    EXPECT_TRUE(lines[0].endsWith(
        QStringLiteral("送廚出口不在廚房印表機設定(KPORT), 新增的出口於下次啟動時載入:K9, 第一筆待印:A1-12:00:00")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("送廚出口的印表機型無法列印, 保留待印:K8(XYZ), 第一筆待印:A3-12:00:00")));
    EXPECT_TRUE(lines[2].endsWith(
        QStringLiteral("送廚出口不在廚房印表機設定(KPORT), 新增的出口於下次啟動時載入:K7, 第一筆待印:A5-12:00:00")));
    // Row 4 is the second K8 group. An unprintable type leaves the round pending, while an unknown
    // port gets "--" as its result.
    EXPECT_EQ(f.queue.result(4), QString());  // still pending
    // These notes go to the text log only; the operation log stays empty.
    EXPECT_TRUE(f.log.isEmpty());
}

// The queue does hold a row, but it already has the result 0003. With nothing pending, the scan
// returns false without touching the clock.
TEST(Dispatcher, EmptyQueueNeitherSleepsNorPumps) {
    DispatchFixture f;
    f.queue.append({QStringLiteral("12:00:00"), QStringLiteral("A1"), QStringLiteral("K1"), QStringLiteral("0003")});
    EXPECT_FALSE(f.scan());
    EXPECT_TRUE(f.world.env.clock.sleeps.empty());
    EXPECT_EQ(f.world.env.clock.doEventsCalls, 0);
}

// Rows 1 and 3 are already marked, rows 2 and 4 are pending. Row 1 is passed without pumping; from
// row 2 on each row pumps once, row 3 included although it prints nothing.
TEST(Dispatcher, SleepsOnceAndPumpsAfterEveryRowFromTheFirstPending) {
    DispatchFixture f;
    f.ports = {port("K1", "EPSONTM", "P1")};
    f.queue.append({QStringLiteral("11:00:00"), QStringLiteral("A0"), QStringLiteral("K1"), QStringLiteral("0001")});
    f.group(QStringLiteral("K1"), QStringLiteral("A1"));
    f.queue.append({QStringLiteral("12:30:00"), QStringLiteral("A2"), QStringLiteral("K1"), QStringLiteral("0002")});
    f.group(QStringLiteral("K1"), QStringLiteral("A3"));
    // Used for each call, as no list of answers is set.
    f.tm.byDefault = {true, 9, {}};

    EXPECT_TRUE(f.scan());
    EXPECT_EQ(f.world.env.clock.sleeps, std::vector<qint64>{100});
    EXPECT_EQ(f.world.env.clock.doEventsCalls, 1 + 3);  // after the sleep, then rows 2 to 4
    ASSERT_EQ(f.tm.calls.size(), 2u);
    EXPECT_EQ(f.tm.calls[0].pvOrderPID, QStringLiteral("A1"));
    EXPECT_EQ(f.tm.calls[1].pvOrderPID, QStringLiteral("A3"));
}

// A renderer that numbers its first job and leaves its numbers alone after
// that, as a ticket does for a take-out order it skips.
class SkippingRenderer final : public test::ScriptedTicket {
public:
    bool PrintKPort(const QString&, const QString&, const QString&, const QString&, const QString&, const QString&,
                    bool, const std::optional<QString>&) override {
        // Later calls return true but leave slip and rows as the first job set them, so the caller
        // has to notice by itself that nothing new was printed.
        if (jobs++ == 0) {
            slip = 12;
            rows = firstJobRows;
        }
        return true;
    }
    int jobs = 0;
    // Filled in by the test once the row number is known.
    render::RowsRead firstJobRows;
};

TEST(Dispatcher, TrueWithoutPrintingMarksTheWholeRound0000NotTheLastNumber) {
    DispatchFixture f;
    SkippingRenderer skipping;
    f.ports = {port("K1", "EPSONTM", "P1")};
    // Placed in d before the first scan, so the fixture keeps this dispatcher and does not build
    // one around its recording renderer.
    f.d = std::make_unique<Dispatcher>(
        requireCN(), Renderers{&skipping, {}, nullptr}, [](const QString&) { return false; },
        [](const QString&, const QString&) {}, f.world.env.clock);
    const qint64 first = f.group(QStringLiteral("K1"), QStringLiteral("A1"));
    skipping.firstJobRows = render::RowsRead::of({first});
    const qint64 second = f.group(QStringLiteral("K1"), QStringLiteral("A2"));
    // A second row of round A2 without a queue entry of its own. It shows that the mark reaches
    // the whole round and not just one row.
    const qint64 secondLater = f.world.item(QStringLiteral("A2"), QStringLiteral("12:00:00"), QStringLiteral("K1"));
    f.scan();
    EXPECT_EQ(f.world.markOf(first), QStringLiteral("0012"));
    // Had the leftovers of the first job been used, this would read 0012 and the rows marked would
    // be those of A1.
    EXPECT_EQ(f.queue.result(2), QStringLiteral("0000"));
    EXPECT_EQ(f.world.markOf(second), QStringLiteral("0000"));
    EXPECT_EQ(f.world.markOf(secondLater), QStringLiteral("0000"));
}

TEST(Dispatcher, UpdateThatChangesNoRowIsLogged) {
    DispatchFixture f;
    f.ports = {port("K1", "EPSONTM", "P1")};
    f.group(QStringLiteral("K1"), QStringLiteral("A1"));
    // The order is closed while its ticket prints.
    f.tm.decide = [&](const RecordingKPortRenderer::Call&) {
        // Closing from inside the renderer puts the change between the choice of the group and the
        // writing of its mark, so the update finds no open row.
        f.world.closeOrder(QStringLiteral("A1"));
        return Answer{true, 8, {}};
    };
    f.scan();
    // The ticket is on paper, so the queue shows its number even though the database took no mark.
    EXPECT_EQ(f.queue.result(1), QStringLiteral("0008"));
    EXPECT_EQ(f.log, QStringList{QStringLiteral("UpdateKPMark|更新KPMark失敗:K1A1-12:00:00")});
}

TEST(Dispatcher, RendererThatThrowsCountsAsFailedAndIsRecorded) {
    DispatchFixture f;
    f.ports = {port("K1", "EPSONTM", "P1")};
    const qint64 rno = f.group(QStringLiteral("K1"));
    f.tm.decide = [](const RecordingKPortRenderer::Call&) -> Answer {
        throw Error(err::PrinterError, QStringLiteral("printer on fire"));
    };
    // The exception must not leave the scan; it becomes the failure mark 9999 and an error-log
    // entry.
    f.scan();
    EXPECT_EQ(f.world.markOf(rno), QStringLiteral("9999"));
    EXPECT_TRUE(f.world.errorLog().contains(QStringLiteral("處理程序: (ScanKPortOrder)")));
    EXPECT_TRUE(f.world.errorLog().contains(QStringLiteral("printer on fire")));
}

// The exit question turns true during the first ticket. That ticket is still marked 0005, and the
// second group stays pending.
TEST(Dispatcher, StopsBeforeTheNextGroupWhenAsked) {
    DispatchFixture f;
    f.ports = {port("K1", "EPSONTM", "P1")};
    const qint64 first = f.group(QStringLiteral("K1"), QStringLiteral("A1"));
    const qint64 second = f.group(QStringLiteral("K1"), QStringLiteral("A2"));
    f.tm.byDefault = {true, 5, {}};
    bool exitAsked = false;
    f.tm.decide = [&](const RecordingKPortRenderer::Call&) {
        exitAsked = true;  // the operator asks to leave while the first ticket prints
        return Answer{true, 5, {}};
    };
    // Called directly because the fixture's scan() passes no exit question.
    f.dispatcher().ScanKPortOrder(f.queue, f.ports, f.settings, [&] { return exitAsked; });
    EXPECT_EQ(f.world.markOf(first), QStringLiteral("0005"));
    EXPECT_EQ(f.world.markOf(second), QStringLiteral("<NULL>"));
    EXPECT_EQ(f.queue.result(2), QString());
}

// A stop request lets the round in flight finish: a port with a second copy
// prints it, and the round is marked once it is out. Only a round cut by an
// overdue stop (its renderer gives False) is no printer fault: it stays
// unmarked for the next start, without a second copy.
TEST(Dispatcher, AStopLetsTheRoundFinishAndAnOverdueOneLeavesItForTheNextStart) {
    for (const char* type : {"EPSONTM", "EPSON2C"}) {
        for (const bool overdue : {false, true}) {
            SCOPED_TRACE(std::string(type) + (overdue ? " overdue" : " in grace"));
            DispatchFixture f;
            f.ports = {port("K1", type, "P1")};
            const qint64 rno = f.group(QStringLiteral("K1"));
            // Has to be installed before the raise below, as an unhandled SIGTERM would end the
            // test program.
            os::onStopSignal([] {});
            f.tm.decide = [&](const RecordingKPortRenderer::Call& c) {
                // Item switch N marks the second copy, which simply succeeds, so the signal is
                // raised only once per pass.
                if (c.pvPrintItem == QStringLiteral("N")) return Answer{true, 5, {}};
                std::raise(SIGTERM);
                EXPECT_TRUE(os::stopRequested());
                // Moves the test clock on by the whole grace period while the ticket prints, which
                // makes the stop overdue without real waiting.
                if (overdue) f.world.env.clock.advance(os::kStopGraceMs);
                return Answer{!overdue, 5, {}};
            };
            f.scan();
            os::onStopSignal({});
            const size_t copies = std::string(type) == "EPSON2C" ? 2 : 1;
            // In grace, EPSONTM makes one call and EPSON2C two. Overdue, both types end after the
            // first.
            EXPECT_EQ(f.tm.calls.size(), overdue ? 1 : copies);
            // An ordinary failed print would store 9999 here; the cut round has to remain without
            // a mark so that it can print again.
            EXPECT_EQ(f.world.markOf(rno), overdue ? QStringLiteral("<NULL>") : QStringLiteral("0005"));
            EXPECT_EQ(f.queue.result(1), overdue ? QString() : QStringLiteral("0005"));
        }
    }
}

// A strip or label number on paper that the database did not take is
// written before anything else prints; one still unwritten when the program
// ends is named in one text-log line.
TEST(Dispatcher, NumbersStillUnwrittenHoldThePrintingAndAreNamedAtTheEnd) {
    DispatchFixture f;
    f.ports = {port("K1", "EPSONTM", "P1")};
    const qint64 rno = f.group(QStringLiteral("K1"));
    // The database refuses this number.
    f.world.exec(QStringLiteral("CREATE TRIGGER refuse_0042 BEFORE UPDATE OF KSMark ON ORDERI"
                                " WHEN NEW.KSMark = '0042' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const QueueGroup round{QStringLiteral("12:00:00"), QStringLiteral("A1"), QStringLiteral("K1"), QString()};
    // Hands over strip number 0042 for this row as printed but not yet stored. The next scan tries
    // to write it first, the trigger refuses, and the waiting K1 ticket is held back.
    f.dispatcher().marks().keepNumbers(round, {{QStringLiteral("0042"), {rno}, {}}});
    f.scan();
    EXPECT_TRUE(f.tm.calls.empty());
    // Ends the dispatcher while the world still exists, so that its closing line can be read from
    // the text log.
    f.d.reset();
    const QString log = f.world.textLog();
    EXPECT_EQ(log.count(QStringLiteral("已印出但未寫入資料庫的編號")), 1) << qPrintable(log);
    EXPECT_TRUE(log.contains(QStringLiteral("K1A1-12:00:00 菜條/標籤號:0042"))) << qPrintable(log);
}

// The variants' calls as "variant|printer|list|item".
QStringList variantCalls(const render::RecordingVariantTickets& v) {
    QStringList out;
    // Calls are listed in the order they were made, so comparing the list also checks the order of
    // the rounds.
    for (const auto& c : v.calls) out << QStringList{c.variant, c.pvPrinter, c.pvPrintList, c.pvPrintItem}.join(u'|');
    return out;
}

// Stand-by mode is Y and backup BK is installed, which would move an ordinary ticket to another
// printer. The variants stay on P1, P2 and P3 and take the list and item switches of their ports.
TEST(Dispatcher, VariantsPrintOnThePortPrinterIgnoringStandByAndBackup) {
    DispatchFixture f;
    render::RecordingVariantTickets v(f.tm);
    v.byDefault = {true, 21, {}};
    f.variants = v.entries();
    f.settings.StandByMode = QStringLiteral("Y");
    f.tm.installed = {QStringLiteral("BK")};
    f.ports = {port("K1", "PLIST58", "P1", "BK", "Y", "N"), port("K2", "PRINTESC", "P2", "BK"),
               port("K3", "PLISTITEM", "P3", "BK", "Y", "N")};
    const qint64 a = f.group(QStringLiteral("K1"), QStringLiteral("A1"));
    f.group(QStringLiteral("K2"), QStringLiteral("A2"));
    f.group(QStringLiteral("K3"), QStringLiteral("A3"));

    f.scan();
    EXPECT_EQ(variantCalls(v), (QStringList{QStringLiteral("PrintList58|P1|Y|N"), QStringLiteral("ESCKPort|P2|Y|Y"),
                                            QStringLiteral("PrintListItem|P3|Y|N")}));
    // The backup is not even asked for, so no installed check takes place.
    EXPECT_TRUE(f.tm.installedChecks.isEmpty());
    EXPECT_EQ(f.world.markOf(a), QStringLiteral("0021"));
    // Of the three variants only the item list reports a successful print in the operation log.
    EXPECT_EQ(f.log, QStringList{QStringLiteral("K3送廚|P3列印OK:A3-12:00:00")});
}

// A variant joins on its own: while only the ESC/POS ticket is offered, its
// port prints and the other variants' ports stay pending, noted once.
TEST(Dispatcher, EachVariantJoinsOnItsOwn) {
    DispatchFixture f;
    render::RecordingVariantTickets v(f.tm);
    v.byDefault = {true, 8, render::RowsRead::of({})};
    f.variants = v.entries({QStringLiteral("ESCKPort")});
    f.ports = {port("K1", "PLIST58", "P1"), port("K2", "PRINTESC", "P2"), port("K3", "PLISTITEM", "P3")};
    const qint64 a = f.group(QStringLiteral("K1"), QStringLiteral("A1"));
    const qint64 b = f.group(QStringLiteral("K2"), QStringLiteral("A2"));
    const qint64 c = f.group(QStringLiteral("K3"), QStringLiteral("A3"));
    // The rows read can be named only now, after the insert has given b its number; until here the
    // answer holds an empty set.
    v.byDefault.rows = render::RowsRead::of({b});

    f.scan();
    // The second scan must neither print K2 again, as it is marked, nor repeat the notes for K1
    // and K3.
    f.scan();
    EXPECT_EQ(variantCalls(v), QStringList{QStringLiteral("ESCKPort|P2|Y|Y")});
    EXPECT_EQ(f.world.markOf(a), QStringLiteral("<NULL>"));
    EXPECT_EQ(f.world.markOf(b), QStringLiteral("0008"));
    EXPECT_EQ(f.world.markOf(c), QStringLiteral("<NULL>"));
    EXPECT_EQ(f.queue.result(1), QString());
    EXPECT_EQ(f.log, (QStringList{QStringLiteral("K1送廚|此印表機型尚未提供列印, 保留待印:PLIST58"),
                                  QStringLiteral("K3送廚|此印表機型尚未提供列印, 保留待印:PLISTITEM")}));
}

TEST(Dispatcher, LabelPortPrintsTicketOnRemarkThenLabelsUnderItsNumber) {
    DispatchFixture f;
    test::FakeLabels l;
    f.labels = [&l]() -> labels::LabelRun& { return l; };
    // L1 is the label printer and TP, in the place where other ports name a backup, is the printer
    // for the ticket.
    f.ports = {port("PO", "WINP40", "L1", "TP", "Y", "Y")};
    const qint64 rno = f.group(QStringLiteral("PO"));
    f.tm.answers = {{true, 17, render::RowsRead::of({rno})}};
    f.scan();
    ASSERT_EQ(f.tm.calls.size(), 1u);
    // The ticket goes out with the item switch at N although the port says Y; the items are
    // printed as labels instead.
    EXPECT_EQ(callText(f.tm.calls[0]), QStringLiteral("TP|Y|N|-"));
    // The label run receives the ticket's number 17 as the mark 0017, together with the port's
    // type.
    EXPECT_EQ(l.calls, QStringList{QStringLiteral("L1|0017|WINP40")});
    EXPECT_EQ(f.world.markOf(rno), QStringLiteral("0017"));
}

// Either half failing marks the round 9999, and the log line names the printer concerned.
TEST(Dispatcher, LabelPortFailures) {
    struct Case {
        const char* name;
        bool ticketOk;
        bool labelsOk;
        QString labelMark;  // the mark the label run received
        QStringList log;
    };
    // A failed ticket does not stop the labels: they run under 9999. If only the labels fail, they
    // were given 0017, but the round still ends as 9999.
    const Case cases[] = {
        {"ticket fails", false, true, "9999", {"PO送廚|送廚失敗, 出單機:TP"}},
        {"labels fail", true, false, "0017", {"PO送廚|送廚失敗, 標籤機:L1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DispatchFixture f;
        test::FakeLabels l;
        l.result = c.labelsOk;
        f.labels = [&l]() -> labels::LabelRun& { return l; };
        f.ports = {port("PO", "L90P35", "L1", "TP", "Y", "Y")};
        const qint64 rno = f.group(QStringLiteral("PO"));
        // Number 17 is in the answer even when the ticket fails, which shows that a failed print's
        // number is not used.
        f.tm.answers = {{c.ticketOk, 17, render::RowsRead::of({rno})}};
        f.scan();
        EXPECT_EQ(l.calls, QStringList{QStringLiteral("L1|") + c.labelMark + QStringLiteral("|L90P35")});
        EXPECT_EQ(f.world.markOf(rno), QStringLiteral("9999"));
        EXPECT_EQ(f.log, c.log);
    }
}

}  // namespace
}  // namespace kp::service
