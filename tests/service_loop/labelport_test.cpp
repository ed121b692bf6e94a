// Label ports through the dispatcher and the reprint with the real label
// window on a folder label printer (recording back end) and a scripted
// ticket: the marks the callers decide and the rows they mark.

#include "loopworld.h"

#include "foundation/dbconnect.h"
#include "labels/labelrenderer.h"
#include "platform/printdoc/recording.h"
#include "platform/spool/folderspooler.h"
#include "platform/ui/gridmodel.h"
#include "render/recordingkportrenderer.h"
#include "service/dispatcher.h"
#include "service/kpmark.h"
#include "service/reprint.h"

#include <gtest/gtest.h>

namespace kp::service {
namespace {

using test::port;
using Answer = render::RecordingKPortRenderer::Answer;

// Shared by the ORDERI rows and the queue row, so that a queue row names the same round as the
// items inserted for it.
const QString kTime = QStringLiteral("12:00:00");

// Joins a database world, a one-printer folder spooler, the real label window and a scripted
// ticket renderer. Declaration order matters: `queue` is built on `grid`, `window` on `*spooler`,
// and the dispatcher holds callbacks into both `window` and `log`. `world` comes first, so its
// database connection outlives them all.
class LabelPort {
public:
    // Only "L1" gets a folder and a profile here, so a port that names another label printer, such
    // as "L9", exercises the failure path. The recording back end replaces PDF output, which
    // leaves numbering and row marks to the real renderer.
    LabelPort() : queue(grid) {
        test::setUpQueueGrid(grid);
        const QString root = world.env.path(QStringLiteral("printers"));
        test::writeBytes(root + QStringLiteral("/L1/profile"), "kind=label\nwidth=4000\nheight=1701\n");
        spooler = std::make_unique<spool::FolderSpooler>(root);
        window = std::make_unique<labels::LabelRenderer>(
            *spooler, printdoc::PrinterProfiles(world.env.path(QStringLiteral("profiles.ini"))));
        window->vsp().setBackend(printdoc::OutputKind::Pdf, std::make_shared<printdoc::RecordingBackend>());
    }
    ~LabelPort() { window.reset(); }

    // One open row of the round of order `pid` on port "K7", queued.
    qint64 group(const QString& pid = QStringLiteral("A1")) {
        world.header(pid);
        const qint64 rno = world.item(pid, kTime, QStringLiteral("K7"));
        queue.append({kTime, pid, QStringLiteral("K7"), QString()});
        return rno;
    }
    // Built on first use and then kept, so a test can write parameters and ports beforehand. The
    // label window is fetched through the callback at each use, while `tm` is handed over by
    // address. Messages land in `log` as "title|message".
    Dispatcher& dispatcher() {
        if (!d)
            d = std::make_unique<Dispatcher>(
                requireCN(), Renderers{&tm, {}, [this]() -> labels::LabelRun& { return *window; }},
                [](const QString&) { return false; }, [this](const QString& t, const QString& m) { log << t + u'|' + m; },
                world.env.clock);
        return *d;
    }
    void scan() {
        const DispatchSettings settings{QString(), QStringLiteral("CPrinter")};
        dispatcher().ScanKPortOrder(queue, ports, settings);
    }
    // Works on row 1, the first row below the fixed heading and the one the first `group()` call
    // fills. The writer and the reprint are built anew for each call, so nothing but the database,
    // the queue and the window carries over from a scan.
    void reprint() {
        MarkWriter marks(requireCN());
        Reprint r(marks, tm, [this]() -> labels::LabelRun& { return *window; },
                  [this](const QString& t, const QString& m) { log << t + u'|' + m; });
        r.cmdPrintRow(queue, 1, ports);
    }
    // Empty means the labels never reached the row. KSMark is kept apart from KPMark: a row can
    // hold one without the other, and the tests below check both.
    QString ksMark(qint64 rno) {
        return world.value(QStringLiteral("SELECT KSMark FROM ORDERI WHERE RNo = ?"), {rno});
    }

    test::LoopWorld world{test::DbKind::SQLite};
    ui::GridModel grid;
    OrderQueue queue;
    std::unique_ptr<spool::FolderSpooler> spooler;
    std::unique_ptr<labels::LabelRenderer> window;
    render::RecordingKPortRenderer tm;
    std::vector<KitchenPort> ports;
    QStringList log;
    std::unique_ptr<Dispatcher> d;
};

// An empty result leaves the label run to draw its own number. A ticket that printed under number
// 17 passes "0017", padded to four digits, and a failed one passes "9999". A ticket that succeeded
// with number 0 used none, so it counts like no ticket.
TEST(LabelPortMarks, TheLabelRunGetsTheTicketsNumberOnlyWhenTheTicketPrintedRows) {
    const struct {
        const char* name;
        LabelPortTicket ticket;
        QString passed;
    } cases[] = {
        {"no ticket", {false, false, 0, 0}, ""},
        {"ticket failed", {true, false, 0, 0}, "9999"},
        {"ticket printed nothing", {true, true, 0, 0}, ""},
        {"ticket printed", {true, true, 17, 40}, "0017"},
    };
    for (const auto& c : cases) EXPECT_EQ(labelRunMark(c.ticket), c.passed) << c.name;
}

// The cases show the order of precedence. A label failure gives "9999" whatever was passed;
// otherwise a run number above zero is formatted, so 5 becomes "0005". With run number 0 the
// passed mark stands, and an empty one becomes "0000", which still marks the group as handled.
TEST(LabelPortMarks, TheGroupKeepsAFailedTicketsMarkWhenTheLabelsPrintedNothing) {
    const struct {
        const char* name;
        QString passed;
        bool printed;
        qint64 runNo;
        QString mark;
    } cases[] = {
        {"labels failed", "0017", false, 17, "9999"},
        {"labels numbered", "", true, 5, "0005"},
        {"labels under the ticket's number", "0017", true, 17, "0017"},
        {"nothing labelled after a ticket", "0017", true, 0, "0017"},
        {"nothing labelled after a failed ticket", "9999", true, 0, "9999"},
        {"nothing labelled, no ticket", "", true, 0, "0000"},
    };
    for (const auto& c : cases) EXPECT_EQ(labelGroupMark(c.passed, c.printed, c.runNo), c.mark) << c.name;
}

// Runs both decisions above through a whole scan. Each case gets a new world, so a number drawn by
// the label run is 0001 every time.
TEST(LabelPort, DispatcherMarksAsDecidedForEachTicketAndLabelOutcome) {
    const struct {
        const char* name;
        const char* printList;
        std::optional<Answer> ticket;  // nullopt: the port prints no ticket
        bool diningOnly;               // PrintLabelTakeOut "Y": the labels skip this dining order
        const char* labelPrinter;
        QString mark;
        bool labelled;
        QStringList log;
    } cases[] = {
        {"no ticket: the run is drawn", "N", std::nullopt, false, "L1", "0001", true, {}},
        {"labels under the ticket's number", "Y", Answer{true, 17, {}}, false, "L1", "0017", true, {}},
        {"ticket printed nothing", "Y", Answer{true, 0, {}}, false, "L1", "0001", true, {}},
        {"ticket failed", "Y", Answer{false, 0, {}}, false, "L1", "9999", true, {"K7送廚|送廚失敗, 出單機:TP"}},
        {"labels skipped after a printed ticket", "Y", Answer{true, 17, {}}, true, "L1", "0017", false, {}},
        {"labels skipped after a failed ticket", "Y", Answer{false, 0, {}}, true, "L1", "9999", false,
         {"K7送廚|送廚失敗, 出單機:TP"}},
        {"labels skipped, no ticket", "N", std::nullopt, true, "L1", "0000", false, {}},
        {"labels failed", "Y", Answer{true, 17, {}}, false, "L9", "9999", false, {"K7送廚|送廚失敗, 標籤機:L9"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LabelPort f;
        // Written before the scan builds the dispatcher, so the setting is in place whenever it is
        // read.
        if (c.diningOnly) f.world.param(QStringLiteral("PrintLabelTakeOut"), QStringLiteral("Y"));
        // The ticket printer "TP" stays set even where the print list is "N"; the flag alone must
        // keep the ticket from running, which the call count below checks.
        f.ports = {port("K7", "WINP35", c.labelPrinter, "TP", c.printList, "N")};
        const qint64 rno = f.group();
        if (c.ticket) {
            Answer a = *c.ticket;
            // The mark is written per row read: rows missing from this set stay unmarked, as the
            // next test shows.
            if (a.slipNo > 0) a.rows = render::RowsRead::of({rno});  // a ticket that printed read the row
            f.tm.answers = {a};
        }
        f.scan();
        EXPECT_EQ(f.tm.calls.size(), c.ticket ? 1u : 0u);
        EXPECT_EQ(f.queue.result(1), c.mark);
        EXPECT_EQ(f.world.markOf(rno), c.mark);
        // KSMark follows the labels alone. After a printed ticket with skipped labels the row has
        // mark 0017 but an empty KSMark.
        EXPECT_EQ(f.ksMark(rno).isEmpty(), !c.labelled);
        EXPECT_EQ(f.log, c.log);
    }
}

// The second row arrives between the ticket's reading and the labels' reading. The labels pick it
// up as 0002, but its KPMark stays NULL because ticket 17 never listed it, so it can still be
// printed on a ticket.
TEST(LabelPort, ARowTheTicketDidNotReadIsLabelledButLeftForTheReprint) {
    LabelPort f;
    f.ports = {port("K7", "L90P35", "L1", "TP", "Y", "N")};
    const qint64 first = f.group();
    qint64 added = 0;
    // A callback is used instead of a fixed answer because the insert has to happen inside the
    // ticket call. The answer reports `first` only, as a ticket that had read its rows before the
    // insert would.
    f.tm.decide = [&](const render::RecordingKPortRenderer::Call&) {
        added = f.world.item(QStringLiteral("A1"), kTime, QStringLiteral("K7"), QStringLiteral("湯"));
        return Answer{true, 17, render::RowsRead::of({first})};
    };
    f.scan();
    EXPECT_EQ(f.world.markOf(first), QStringLiteral("0017"));
    EXPECT_EQ(f.world.markOf(added), QStringLiteral("<NULL>"));
    EXPECT_EQ(f.ksMark(added), QStringLiteral("0002"));
}

// Here the row comes too late even for the labels. Marking by order and time instead of by the
// rows read would stamp it 0001 and lose it, since nothing was printed for it.
TEST(LabelPort, ARowAddedWhileTheLabelsPrintIsNeitherLabelledNorMarked) {
    LabelPort f;
    f.ports = {port("K7", "WINP35", "L1", "", "N", "N")};
    const qint64 first = f.group();
    qint64 added = 0;
    // The label renderer pumps events while it draws, after the job read
    // its rows.
    f.world.env.clock.onDoEvents = [&] {
        // A maximum RNo above zero shows that the label job has read its rows. The test on `added`
        // keeps the insert to a single row, as events are pumped repeatedly.
        if (added == 0 && f.window->KPortMaxRNo() > 0)
            added = f.world.item(QStringLiteral("A1"), kTime, QStringLiteral("K7"), QStringLiteral("湯"));
    };
    f.scan();
    // Proves that the hook fired; without the insert the checks below would say nothing about a
    // late row.
    ASSERT_GT(added, 0);
    EXPECT_EQ(f.world.markOf(first), QStringLiteral("0001"));
    EXPECT_EQ(f.world.markOf(added), QStringLiteral("<NULL>"));
    EXPECT_EQ(f.ksMark(added), QString());
}

// The scan has to come first, as it stores the number the reprint reuses. A reprint that drew a
// new number would show 0002 in the queue or in the marks.
TEST(LabelPort, ReprintLabelsTheRoundAgainAsSupplementsUnderItsStoredNumber) {
    LabelPort f;
    f.ports = {port("K7", "WINP40", "L1", "", "N", "N")};
    const qint64 rno = f.group();
    f.scan();
    ASSERT_EQ(f.world.markOf(rno), QStringLiteral("0001"));
    ASSERT_EQ(f.ksMark(rno), QStringLiteral("0001"));

    f.reprint();
    EXPECT_EQ(f.queue.result(1), QStringLiteral("0001"));
    EXPECT_EQ(f.world.markOf(rno), QStringLiteral("0001"));
    EXPECT_EQ(f.ksMark(rno), QStringLiteral("0001"));
    // The log entry names the order, the item and its RNo in brackets, so it ties the reprint to
    // the exact row.
    EXPECT_EQ(f.world.value(QStringLiteral("SELECT LogMsg FROM xxAPLOG WHERE ActionID = ?"), {QStringLiteral("補印菜條")}),
              QStringLiteral("A1:炒飯(") + QString::number(rno) + u')');
    EXPECT_EQ(f.log.last(), QStringLiteral("K7送廚|L1列印OK:A1-12:00:00"));
}

}  // namespace
}  // namespace kp::service
