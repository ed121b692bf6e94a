// The manual reprint of one queue row: routing, marks and the mark's bound,
// with a recording renderer, and end to end with the ticket renderer on
// folder printers.

#include "loopworld.h"
#include "ticketworld.h"

#include "foundation/dbconnect.h"
#include "platform/core/error.h"
#include "platform/ui/gridmodel.h"
#include "render/recordingkportrenderer.h"
#include "render/recordingvarianttickets.h"
#include "service/reprint.h"

#include <gtest/gtest.h>

namespace kp::service {
namespace {

using test::callText;
using test::port;

using render::RecordingKPortRenderer;
using Answer = RecordingKPortRenderer::Answer;

// Holds what one reprint needs: the database round, the queue over its grid, the ports and the
// renderers. A test fills the ports, queues rows, calls reprint and then compares three places
// that can differ: the queue's result cell, the stored mark and the log.
class ReprintWorld {
public:
    // The queue takes the grid in the initialiser list, so the grid has to stay declared above it.
    // The grid is set up before a row can be appended.
    ReprintWorld() : queue(grid) { test::setUpQueueGrid(grid); }

    // An open item row of the default round on `port` (stored mark `mark`,
    // NULL when null), queued as one group; returns its RNo.
    qint64 queued(const QString& port, const QString& mark = {}) {
        // The item and the queue entry take the same port, mark, order time and orderPID, which
        // ties the group to its database rows. A test that changes world.orderPID between two
        // calls queues a second round.
        const qint64 rno = item(port, mark);
        queue.append({world.orderTime, world.orderPID, port, mark});
        return rno;
    }
    // Adds the row to the database only. Used alone, it stands for an item that joins a round
    // already in the queue.
    qint64 item(const QString& port, const QString& mark = {}) {
        world.item(QStringLiteral("炒飯"), 1, 100,
                   {{"KPort", port}, {"KPMark", mark.isNull() ? QVariant() : QVariant(mark)}});
        // The newest row is found by the highest RNo, so this must run right after the insert,
        // before another row is added.
        return world.value(QStringLiteral("SELECT Max(RNo) FROM ORDERI")).toLongLong();
    }
    // A NULL mark comes back as a visible word, so that a row never marked cannot be mistaken for
    // one marked with an empty text.
    QString markOf(qint64 rno) {
        db::Recordset rs = requireCN().query(QStringLiteral("SELECT KPMark FROM ORDERI WHERE RNo = ?"), {rno});
        return rs.field(0).isNull() ? QStringLiteral("<NULL>") : rs.field(0).text();
    }
    // Rows count from 1, and 0 stands for no selection. The writer and the reprint are made anew
    // on each call, so that only the database, the queue, the renderers and the log carry over
    // from one reprint to the next.
    void reprint(render::KPortRenderer& renderer, int row = 1) {
        MarkWriter marks(requireCN());
        Reprint r(marks, renderer, labels, [this](const QString& t, const QString& m) { log << t + u'|' + m; },
                  variants);
        r.cmdPrintRow(queue, row, ports);
    }

    test::TicketWorld world;
    ui::GridModel grid;
    OrderQueue queue;
    RecordingKPortRenderer tm;
    LabelRunSource labels;
    render::VariantTickets variants;
    std::vector<KitchenPort> ports;
    QStringList log;
};

// Tail of a success line, after the printer's name: port K1 on P1 logs "K1送廚|P1" followed by this
// text. The order named in it is the default round's, so it does not suit a test that changes the
// round.
const QString kOk = QStringLiteral("列印OK:A5-0031-12:00:00");

// One reprint from input to outcome. The answers are used up one per ticket call, so a type that
// prints two copies needs two of them.
struct RouteCase {
    const char* name;
    std::vector<KitchenPort> ports;
    QString groupPort;
    bool labelsOk;
    std::vector<Answer> answers;
    QStringList calls;       // ticket calls, "printer|list|item|sort"
    QStringList labelCalls;  // "printer|mark|type"
    QString result;          // the queue's result cell
    QString stored;          // KPMark of the row
    QStringList log;
};

// The mark is the ticket's number in four digits, 7 giving 0007, or 9999 on failure. With two
// copies the first decides: failed then printed still gives 9999. On a label port the remark
// ticket comes first and its number goes to the labels: 17 on TP sends 0017 to L1. A failed ticket
// does not stop the labels, which then run under 9999, and a failed label run turns a printed
// ticket's 0017 into 9999.
const std::vector<RouteCase> kRoutes = {
    {"TicketPortOnItsOwnPrinterIgnoringItsBackup", {port("K1", "EPSONTM", "P1", "K2")}, "K1", true,
     {{true, 7, {}}}, {"P1|Y|Y|-"}, {}, "0007", "0007", {"K1送廚|P1" + kOk}},
    {"TicketFailureIs9999", {port("K1", "EPSONTM", "P1")}, "K1", true, {{false, 0, {}}}, {"P1|Y|Y|-"}, {},
     "9999", "9999", {"K1送廚|送廚失敗, 印表機:P1"}},
    {"RowWithoutPort", {port("K1", "EPSONTM", "P1")}, "", true, {}, {}, {}, "-", "<NULL>", {}},
    {"PortNotInGrid", {port("K1", "EPSONTM", "P1")}, "K9", true, {}, {}, {}, "--", "<NULL>", {}},
    {"SecondCopyTypesPrintTheCopyWithoutStrips", {port("K1", "EPSON2C", "P1", "K2")}, "K1", true,
     {{true, 8, {}}, {true, 8, {}}}, {"P1|Y|Y|-", "P1|Y|N|-"}, {}, "0008", "0008", {"K1送廚|P1" + kOk}},
    {"SecondCopyAfterAFailedTicket", {port("K1", "EPSONP2", "P1")}, "K1", true, {{false, 0, {}}, {true, 0, {}}},
     {"P1|Y|Y|-", "P1|Y|N|-"}, {}, "9999", "9999", {"K1送廚|送廚失敗, 印表機:P1"}},
    {"PListKeepsItsListOrder", {port("K1", "PLIST", "P1")}, "K1", true, {{true, 9, {}}}, {"P1|Y|Y|Y"}, {},
     "0009", "0009", {"K1送廚|P1" + kOk}},
    {"UnknownTypeIsNotPrinted", {port("K1", "XPRINT", "P1")}, "K1", true, {}, {}, {}, "", "<NULL>", {}},
    {"BroadcastCodeIsLookedUpLikeAnyPort",
     {port("K1", "EPSONTM", "P1"), port("XAK", "EPSONTM", "P3")}, "XAK", true, {{true, 4, {}}}, {"P3|Y|Y|-"}, {},
     "0004", "0004", {"XAK送廚|P3" + kOk}},
    {"FirstOfTwoRowsOfOnePort",
     {port("K1", "EPSONTM", "P1"), port("K1", "EPSONTM", "P2")}, "K1", true, {{true, 5, {}}}, {"P1|Y|Y|-"}, {},
     "0005", "0005", {"K1送廚|P1" + kOk}},
    {"LabelPortTicketThenLabelsUnderItsNumber",
     {port("PO", "WINP40", "L1", "TP")}, "PO", true, {{true, 17, {}}}, {"TP|Y|N|-"}, {"L1|0017|WINP40"}, "0017",
     "0017", {"PO送廚|TP" + kOk, "PO送廚|L1" + kOk}},
    {"LabelPortWithoutRemarkPrinterGetsNoTicket",
     {port("PO", "L90P35", "L1", "")}, "PO", true, {}, {}, {"L1||L90P35"}, "0031", "0031", {"PO送廚|L1" + kOk}},
    {"LabelPortFailedTicketNumbersLabels9999",
     {port("PO", "WINP35", "L1", "TP")}, "PO", true, {{false, 0, {}}}, {"TP|Y|N|-"}, {"L1|9999|WINP35"}, "9999",
     "9999", {"PO送廚|標籤出菜單無法失敗, 印表機:TP", "PO送廚|L1" + kOk}},
    {"LabelRunFailureAfterPrintedTicketIs9999",
     {port("PO", "WINP35", "L1", "TP")}, "PO", false, {{true, 17, {}}}, {"TP|Y|N|-"}, {"L1|0017|WINP35"}, "9999",
     "9999", {"PO送廚|TP" + kOk, "PO送廚|送廚失敗, 標籤機:L1"}},
};

class ReprintRouteTest : public ::testing::TestWithParam<RouteCase> {};

TEST_P(ReprintRouteTest, PrintsAndMarks) {
    const RouteCase& c = GetParam();
    ReprintWorld w;
    test::FakeLabels fake;
    fake.result = c.labelsOk;
    // The source hands out a reference to the local fake, so the fake must live until the reprint
    // is over; its recorded calls are compared afterwards.
    w.labels = [&fake]() -> labels::LabelRun& { return fake; };
    w.ports = c.ports;
    // K2, the backup in some cases, is reported as installed, so a reprint that turned to backups
    // would find it and give itself away in the checks below.
    w.tm.installed = {QStringLiteral("K2")};
    const qint64 rno = w.queued(c.groupPort);
    // A printed ticket read the round's row.
    w.tm.answers = c.answers;
    // The case table cannot know the row's number, which exists only once the row is queued, so
    // the rows read are filled in here. Failed tickets keep none.
    for (Answer& a : w.tm.answers)
        if (a.result) a.rows = render::RowsRead::of({rno});

    w.reprint(w.tm);

    QStringList calls;
    for (const auto& call : w.tm.calls) {
        calls << callText(call);
        EXPECT_FALSE(call.pvPreview);
        // The ticket is asked for under the group's port even where it goes to another printer, as
        // with PO's remark ticket on TP.
        EXPECT_EQ(call.pvKPort, c.groupPort);
    }
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(fake.calls, c.labelCalls);
    // The cell and the database are checked apart because they may differ: a port that is not in
    // the grid shows "--" while the stored mark stays NULL.
    EXPECT_EQ(w.queue.result(1), c.result);
    EXPECT_EQ(w.markOf(rno), c.stored);
    EXPECT_EQ(w.log, c.log);
    EXPECT_TRUE(w.tm.installedChecks.isEmpty());  // no backup printer is looked for
}

// The case name becomes part of the test's name, so it must be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(Cases, ReprintRouteTest, ::testing::ValuesIn(kRoutes),
                         [](const auto& info) { return std::string(info.param.name); });

// Each of these types goes to its own variant and never to the ordinary ticket renderer, whose
// calls must stay empty. The mark follows the same rule as for tickets: 11 gives 0011, a failure
// 9999.
TEST(Reprint, VariantPortsPrintThroughTheirVariantOnTheirOwnPrinter) {
    struct Case {
        const char* type;
        const char* variant;
        bool result;
        QString mark;
        QString log;
    };
    for (const Case& c : {Case{"PLIST58", "PrintList58", true, QStringLiteral("0011"), QStringLiteral("K1送廚|P1") + kOk},
                          Case{"PRINTESC", "ESCKPort", true, QStringLiteral("0011"), QStringLiteral("K1送廚|P1") + kOk},
                          Case{"PLISTITEM", "PrintListItem", false, QStringLiteral("9999"),
                               QStringLiteral("K1送廚|送廚失敗, 印表機:P1")}}) {
        SCOPED_TRACE(c.type);
        ReprintWorld w;
        render::RecordingVariantTickets variants(w.tm);
        variants.byDefault = {c.result, 11, {}};
        w.variants = variants.entries();
        // The list and item flags differ, so that swapping them on the way to the variant would
        // show as NY instead of YN.
        w.ports = {port("K1", c.type, "P1", "K2", "Y", "N")};
        w.tm.installed = {QStringLiteral("K2")};
        const qint64 rno = w.queued(QStringLiteral("K1"));
        w.reprint(w.tm);
        ASSERT_EQ(variants.calls.size(), 1U);
        EXPECT_EQ(variants.calls[0].variant, QLatin1String(c.variant));
        EXPECT_EQ(variants.calls[0].pvPrinter, QStringLiteral("P1"));
        EXPECT_EQ(variants.calls[0].pvPrintList + variants.calls[0].pvPrintItem, QStringLiteral("YN"));
        EXPECT_TRUE(w.tm.calls.empty());
        EXPECT_EQ(w.queue.result(1), c.mark);
        EXPECT_EQ(w.markOf(rno), c.mark);
        EXPECT_EQ(w.log, QStringList{c.log});
    }
}

// The variants are left unset here, so PLIST58 has nothing to print with. That is not treated as a
// failed print: no 9999 is written and no line is logged.
TEST(Reprint, VariantNotBuiltPrintsNothing) {
    ReprintWorld w;
    w.ports = {port("K1", "PLIST58", "P1")};
    const qint64 rno = w.queued(QStringLiteral("K1"));
    w.reprint(w.tm);
    EXPECT_EQ(w.queue.result(1), QString());
    EXPECT_EQ(w.markOf(rno), QStringLiteral("<NULL>"));
    EXPECT_TRUE(w.log.isEmpty());
}

TEST(Reprint, NoSelectedRowDoesNothing) {
    ReprintWorld w;
    w.ports = {port("K1", "EPSONTM", "P1")};
    w.queued(QStringLiteral("K1"));
    w.reprint(w.tm, 0);
    EXPECT_TRUE(w.tm.calls.empty());
    EXPECT_EQ(w.queue.result(1), QString());
}

TEST(Reprint, RoundThatGrowsWhileItPrintsKeepsTheNewRowPending) {
    ReprintWorld w;
    w.ports = {port("K1", "EPSONTM", "P1")};
    // Printed before under 0003; a second row arrived since.
    const qint64 first = w.queued(QStringLiteral("K1"), QStringLiteral("0003"));
    const qint64 second = w.item(QStringLiteral("K1"));
    qint64 third = 0;
    // The callback runs in the middle of the reprint, after the round was queued and before its
    // mark is written. The answer names only the first two rows as read, so the third must stay
    // NULL: its item is on no ticket yet.
    w.tm.decide = [&](const RecordingKPortRenderer::Call&) {
        third = w.item(QStringLiteral("K1"));  // ordered while the ticket prints
        return Answer{true, 3, render::RowsRead::of({first, second})};
    };
    w.reprint(w.tm);
    EXPECT_EQ(w.markOf(first), QStringLiteral("0003"));
    EXPECT_EQ(w.markOf(second), QStringLiteral("0003"));
    EXPECT_EQ(w.markOf(third), QStringLiteral("<NULL>"));
}

TEST(Reprint, RoundClosedMeanwhileLogsTheUnwrittenMark) {
    ReprintWorld w;
    w.ports = {port("K1", "EPSONTM", "P1")};
    const qint64 rno = w.queued(QStringLiteral("K1"), QStringLiteral("0003"));
    // The closing date goes on after queueing, so the queue still offers a round that the mark
    // update no longer reaches. The failed ticket shows 9999 in the cell while the row keeps 0003,
    // and the log's last line tells of the difference.
    w.world.exec(QStringLiteral("UPDATE ORDERI SET OPDate = ?"), {QDate(2024, 3, 15)});
    w.tm.answers = {{false, 0, {}}};
    w.reprint(w.tm);
    EXPECT_EQ(w.queue.result(1), QStringLiteral("9999"));
    EXPECT_EQ(w.markOf(rno), QStringLiteral("0003"));  // closed rows keep their marks
    EXPECT_EQ(w.log.last(), QStringLiteral("UpdateKPMark|更新KPMark失敗:K1A5-0031-12:00:00"));
}

// A thrown error is not the same as a failed answer: it passes through to the caller before a
// result or mark is set, where a failed answer would give 9999.
TEST(Reprint, RendererErrorEndsTheReprintUnmarked) {
    ReprintWorld w;
    w.ports = {port("K1", "EPSONTM", "P1")};
    const qint64 rno = w.queued(QStringLiteral("K1"));
    // The return type is spelled out because a body that only throws would otherwise be deduced as
    // void.
    w.tm.decide = [](const RecordingKPortRenderer::Call&) -> Answer {
        throw Error(err::PrinterError, QStringLiteral("printer on fire"));
    };
    EXPECT_THROW(w.reprint(w.tm), Error);
    EXPECT_EQ(w.queue.result(1), QString());
    EXPECT_EQ(w.markOf(rno), QStringLiteral("<NULL>"));
}

// End to end: the ticket renderer decides the number from the stored mark.
struct StoredMarkCase {
    const char* name;
    QString stored;  // null: never printed
    QString mark;    // what the reprint writes back
    QString title;   // a text of the ticket's title line
};

class ReprintStoredMarkTest : public ::testing::TestWithParam<StoredMarkCase> {};

// A stored mark is kept and printed in a reprint title, even when it is 9999; only a round without
// a mark draws a new number, here 0001, under the ordinary title.
TEST_P(ReprintStoredMarkTest, TicketRendererKeepsOrDrawsTheNumber) {
    const StoredMarkCase& c = GetParam();
    ReprintWorld w;
    w.world.header();
    w.ports = {port("K1", "EPSONTM", "K1", "", "Y", "N")};
    const qint64 first = w.queued(QStringLiteral("K1"), c.stored);
    const qint64 second = w.item(QStringLiteral("K1"), c.stored);

    w.reprint(*w.world.w);

    EXPECT_EQ(w.world.jobCount(QStringLiteral("K1")), 1);
    EXPECT_TRUE(w.world.dump().contains(c.title)) << w.world.dump().toStdString();
    EXPECT_EQ(w.queue.result(1), c.mark);
    EXPECT_EQ(w.markOf(first), c.mark);
    // The second row was never queued by itself, yet it belongs to the same round and port and so
    // gets the same mark.
    EXPECT_EQ(w.markOf(second), c.mark);
    EXPECT_EQ(w.log, QStringList{QStringLiteral("K1送廚|K1") + kOk});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReprintStoredMarkTest,
    ::testing::Values(StoredMarkCase{"Printed", QStringLiteral("0012"), QStringLiteral("0012"), QStringLiteral("補印單-0012")},
                      StoredMarkCase{"Failed", QStringLiteral("9999"), QStringLiteral("9999"), QStringLiteral("補印單-9999")},
                      StoredMarkCase{"NeverPrinted", QString(), QStringLiteral("0001"), QStringLiteral("出菜單")}),
    [](const auto& info) { return std::string(info.param.name); });

// The first round draws 0001. The take-out round then reports success without a job, and must get
// 0000 rather than the 0001 still left from the ticket before it.
TEST(Reprint, TrueWithoutPrintingMarks0000NotThePreviousNumber) {
    ReprintWorld w;
    w.world.param(QStringLiteral("KPNoTakeOut"), QStringLiteral("Y"));
    w.world.header();
    w.ports = {port("K1", "EPSONTM", "K1", "", "Y", "N")};
    w.queued(QStringLiteral("K1"));
    w.reprint(*w.world.w);
    ASSERT_EQ(w.queue.result(1), QStringLiteral("0001"));

    // A take-out round the tickets skip.
    w.world.orderPID = QStringLiteral("外帶-01");
    // The header and the item are added after orderPID changes, so that both belong to the
    // take-out round, which becomes row 2 of the queue.
    w.world.header();
    const qint64 takeOut = w.queued(QStringLiteral("K1"));
    w.reprint(*w.world.w, 2);
    EXPECT_EQ(w.world.jobCount(QStringLiteral("K1")), 1);
    EXPECT_EQ(w.queue.result(2), QStringLiteral("0000"));
    EXPECT_EQ(w.markOf(takeOut), QStringLiteral("0000"));
}

TEST(Reprint, PrinterNotInstalledMarks9999) {
    ReprintWorld w;
    w.world.header();
    // K9 is here the printer's name, not a port, and no such printer exists. The real renderer's
    // failure ends like a recorded one: mark 9999 and a single log line.
    w.ports = {port("K1", "EPSONTM", "K9")};
    const qint64 rno = w.queued(QStringLiteral("K1"));
    w.reprint(*w.world.w);
    EXPECT_EQ(w.markOf(rno), QStringLiteral("9999"));
    EXPECT_EQ(w.log, QStringList{QStringLiteral("K1送廚|送廚失敗, 印表機:K9")});
}

}  // namespace
}  // namespace kp::service
