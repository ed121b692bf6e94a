// A stop or a lost database never prints a round's ticket twice, and a round
// cut part-way continues where it stopped: through the dispatcher with the
// real ticket and label renderers, on both database kinds.

#include "loopwindow.h"
#include "printinghook.h"
#include "roundworld.h"

#include "foundation/globals.h"
#include "platform/db/connection.h"
#include "platform/db/support/outage.h"
#include "platform/core/notifier.h"
#include "platform/os/stopsignals.h"
#include "platform/printdoc/recording.h"
#include "platform/ui/flexgrid.h"
#include "render/ticketrenderer.h"

#include <QDir>
#include <csignal>
#include <gtest/gtest.h>

namespace kp::service {
namespace {

using test::DbKind;
using test::LoopWindow;
using test::PrintingHook;

using test::column;
using test::countWith;
using test::jobsOn;
using test::kPid;
using test::kTime;
using test::labelPrinter;
using test::printThroughAnOutage;
using test::reprintRecords;
using test::restart;
using test::RoundPort;
using test::roundPort;
using test::runUntilStopped;

class ContinuationTest : public ::testing::TestWithParam<DbKind> {
protected:
    void SetUp() override { KP_REQUIRE_DB_KIND(GetParam()); }
};

// A stop that comes right after the round's first paper is accepted lets the
// round finish: every copy, strip and label, and its mark; the program then
// ends once, and the next start prints nothing of it again.
TEST_P(ContinuationTest, AStopAfterTheFirstPaperLetsTheRoundFinish) {
    const struct {
        const char* type;
        const char* printItem;
        int tickets;  // on the ticket printer
        int strips;
        int labelDocs;
    } cases[] = {
        {"EPSONTM", "Y", 1, 2, 0}, {"EPSON2C", "N", 2, 0, 0}, {"EPSONP2", "N", 2, 0, 0},
        {"PRINTESC", "Y", 1, 2, 0}, {"WINP35", "N", 1, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        LoopWindow t(GetParam());
        const RoundPort r = roundPort(t, c.type, c.printItem);
        const QString& port = r.port;
        const QString& ticketPrinter = r.ticketPrinter;
        const qint64 rice = t.world.item(kPid, kTime, port);
        const qint64 soup = t.world.item(kPid, kTime, port, QStringLiteral("湯"));
        PrintingHook hook(*t.printers);
        hook.withRaw = true;
        hook.onlyWith = QStringLiteral("桌次_A1");  // the round's first paper
        hook.whilePrinting = [] {
            std::raise(SIGTERM);
            std::raise(SIGTERM);  // a second signal changes nothing
        };
        runUntilStopped(t);
        EXPECT_EQ(t.quits, std::vector<int>{0});
        EXPECT_NE(t.world.markOf(rice), QStringLiteral("<NULL>"));
        EXPECT_EQ(t.world.markOf(soup), t.world.markOf(rice));

        restart(t);
        const QStringList tickets = jobsOn(t, ticketPrinter);
        EXPECT_EQ(tickets.size() - countWith(tickets, QStringLiteral("菜條號")), c.tickets) << tickets.join(u' ').toStdString();
        EXPECT_EQ(countWith(tickets, QStringLiteral("菜條號")), c.strips);
        EXPECT_EQ(countWith(tickets, QStringLiteral("補")), 0);
        EXPECT_EQ(jobsOn(t, QStringLiteral("L1"), QStringLiteral("*標籤*")).size(), c.labelDocs);
        EXPECT_EQ(reprintRecords(t), QStringLiteral("0"));
        EXPECT_EQ(t.world.textLog().count(QStringLiteral("中斷未印完的送廚單")), 0);
    }
}

// A stop that comes while the operator's exit question is open and a tick
// prints a round: the round finishes and is marked, no other round starts,
// and the program ends once, without waiting for the answer.
TEST(Continuation, AStopWhileTheExitQuestionIsOpenLetsTheRoundFinish) {
    LoopWindow t;
    t.world.kitchenPort(QStringLiteral("K1"), QStringLiteral("EPSONTM"), QStringLiteral("K1"), QStringLiteral("Y"),
                        QStringLiteral("Y"));
    t.world.header(kPid);
    t.world.header(QStringLiteral("A2"));
    MainWindow& w = t.open(true);
    w.settings.KPCycleTime = 1;
    os::onStopSignal([&w] { w.endOnStopSignal(); });
    t.start();
    const qint64 rice = t.world.item(kPid, kTime, QStringLiteral("K1"));
    const qint64 soup = t.world.item(kPid, kTime, QStringLiteral("K1"), QStringLiteral("湯"));
    const qint64 later = t.world.item(QStringLiteral("A2"), kTime, QStringLiteral("K1"));
    PrintingHook hook(*t.printers);
    hook.onlyWith = QStringLiteral("桌次_A1");
    hook.whilePrinting = [] { std::raise(SIGTERM); };
    t.world.env.notifier.answers = {mb::No};
    t.world.env.notifier.whileOpen = [&](const RecordingNotifier::Box&) {
        t.runTicks(2);
        t.processQtEvents();
    };
    w.cmdExit_Click();
    t.processQtEvents();
    os::onStopSignal({});

    EXPECT_EQ(t.quits, std::vector<int>{0});
    EXPECT_EQ(jobsOn(t, QStringLiteral("K1"), QStringLiteral("*菜條號*")).size(), 2);
    EXPECT_EQ(t.world.markOf(rice), QStringLiteral("0001"));
    EXPECT_EQ(t.world.markOf(soup), QStringLiteral("0001"));
    EXPECT_EQ(t.world.markOf(later), QStringLiteral("<NULL>"));
}

// A stop that outlasts the grace time while a per-unit row prints: the row
// prints all its units first, then the round is cut before the next row and
// the text log names it. The next start prints its ticket again, the strips
// it still owes once, and no "補" strip or reprint record.
TEST_P(ContinuationTest, ARoundCutByALateStopContinuesAtTheNextStart) {
    LoopWindow t(GetParam());
    t.world.kitchenPort(QStringLiteral("K1"), QStringLiteral("EPSONTM"), QStringLiteral("K1"), QStringLiteral("Y"),
                        QStringLiteral("Y"));
    t.world.header(kPid);
    const qint64 noodles = t.world.item(kPid, kTime, QStringLiteral("K1"), QStringLiteral("牛肉麵"));
    t.world.exec(QStringLiteral("UPDATE ORDERI SET ItemType = 'PS', Qty = 3 WHERE RNo = ?"), {noodles});
    const qint64 tea = t.world.item(kPid, kTime, QStringLiteral("K1"), QStringLiteral("紅茶"));
    const qint64 soup = t.world.item(kPid, kTime, QStringLiteral("K1"), QStringLiteral("湯"));
    PrintingHook hook(*t.printers);
    hook.onlyWith = QStringLiteral("菜條號");
    hook.whilePrinting = [&t] {
        std::raise(SIGTERM);
        ASSERT_TRUE(os::stopRequested());
        t.world.env.clock.setNow(t.world.env.clock.now().addMSecs(os::kStopGraceMs));
    };
    runUntilStopped(t);
    EXPECT_EQ(t.quits, std::vector<int>{0});
    EXPECT_EQ(jobsOn(t, QStringLiteral("K1"), QStringLiteral("*菜條號*")).size(), 3);
    EXPECT_EQ(t.world.markOf(noodles), QStringLiteral("<NULL>"));
    EXPECT_EQ(column(t, "KSMark", noodles) + u'|' + column(t, "KSMark", tea), QStringLiteral("0001|"));
    const QString log = t.world.textLog();
    EXPECT_EQ(log.count(QStringLiteral("中斷未印完的送廚單")), 1) << qPrintable(log);
    EXPECT_TRUE(log.contains(QStringLiteral("K1A1-12:00:00"))) << qPrintable(log);

    restart(t);
    const QStringList jobs = jobsOn(t, QStringLiteral("K1"));
    EXPECT_EQ(jobs.size() - countWith(jobs, QStringLiteral("菜條號")), 2) << jobs.join(u' ').toStdString();
    const QStringList strips = jobsOn(t, QStringLiteral("K1"), QStringLiteral("*菜條號*"));
    ASSERT_EQ(strips.size(), 5) << strips.join(u' ').toStdString();
    EXPECT_EQ(countWith(strips, QStringLiteral("補")), 0);
    EXPECT_EQ(countWith(strips, QStringLiteral(" 0002.")) + countWith(strips, QStringLiteral(" 0003.")), 2);
    EXPECT_EQ(reprintRecords(t), QStringLiteral("0"));
    EXPECT_EQ(column(t, "KSMark", tea) + u'|' + column(t, "KSMark", soup), QStringLiteral("0002|0003"));
    EXPECT_EQ(t.world.markOf(noodles), QStringLiteral("0002"));
    EXPECT_EQ(t.world.markOf(soup), QStringLiteral("0002"));
}

// A stop that comes during the first of two per-unit rows: its grace counts
// from the first paper after the signal, not from the end of that row. Once
// it is over, the row still prints all its units, and the round is cut
// before the second row starts.
TEST_P(ContinuationTest, TheStopGraceCountsFromTheFirstPaperAfterTheSignal) {
    LoopWindow t(GetParam());
    t.world.kitchenPort(QStringLiteral("K1"), QStringLiteral("EPSONTM"), QStringLiteral("K1"), QStringLiteral("Y"),
                        QStringLiteral("Y"));
    t.world.header(kPid);
    const qint64 noodles = t.world.item(kPid, kTime, QStringLiteral("K1"), QStringLiteral("牛肉麵"));
    const qint64 rice = t.world.item(kPid, kTime, QStringLiteral("K1"), QStringLiteral("燴飯"));
    t.world.exec(QStringLiteral("UPDATE ORDERI SET ItemType = 'PS', Qty = 3 WHERE RNo IN (?, ?)"), {noodles, rice});
    PrintingHook hook(*t.printers);
    hook.onlyWith = QStringLiteral("菜條號");
    // The signal comes while the first unit prints; the grace is over while
    // the second one does.
    hook.whilePrinting = [&] {
        std::raise(SIGTERM);
        hook.whilePrinting = [&t] { t.world.env.clock.setNow(t.world.env.clock.now().addMSecs(os::kStopGraceMs)); };
    };
    runUntilStopped(t);
    EXPECT_EQ(t.quits, std::vector<int>{0});
    const QStringList strips = jobsOn(t, QStringLiteral("K1"), QStringLiteral("*菜條號*"));
    EXPECT_EQ(strips.size(), 3) << strips.join(u' ').toStdString();
    EXPECT_EQ(column(t, "KSMark", noodles) + u'|' + column(t, "KSMark", rice), QStringLiteral("0001|"));
    EXPECT_EQ(t.world.markOf(noodles), QStringLiteral("<NULL>"));
    const QString log = t.world.textLog();
    EXPECT_EQ(log.count(QStringLiteral("程式結束逾時, 中斷未印完的送廚單, 下次啟動續印:")), 1) << qPrintable(log);
}

// The label printer's bell is paper of its own, outside the print control:
// a stop that comes while a label port's ticket prints counts its grace from
// the bell too, so labels still to start once it is over are cut.
TEST_P(ContinuationTest, TheStopGraceCountsFromTheLabelPrintersBell) {
    LoopWindow t(GetParam());
    const RoundPort r = roundPort(t, "WINP35", "N");
    const qint64 rice = t.world.item(kPid, kTime, r.port);
    PrintingHook hook(*t.printers);
    hook.withRaw = true;
    hook.onlyWith = QStringLiteral("桌次_A1");  // the ticket
    hook.whilePrinting = [&] {
        std::raise(SIGTERM);
        hook.onlyWith = QStringLiteral("BEEP");
        hook.whilePrinting = [&t] { t.world.env.clock.setNow(t.world.env.clock.now().addMSecs(os::kStopGraceMs)); };
    };
    runUntilStopped(t);
    EXPECT_EQ(t.quits, std::vector<int>{0});
    EXPECT_EQ(jobsOn(t, r.ticketPrinter).size(), 1);
    EXPECT_EQ(jobsOn(t, QStringLiteral("L1"), QStringLiteral("*BEEP*")).size(), 1);
    EXPECT_EQ(jobsOn(t, QStringLiteral("L1"), QStringLiteral("*標籤*")).size(), 0);
    EXPECT_EQ(t.world.markOf(rice), QStringLiteral("<NULL>"));
    const QString log = t.world.textLog();
    EXPECT_EQ(log.count(QStringLiteral("程式結束逾時, 中斷未印完的送廚單, 下次啟動續印:")), 1) << qPrintable(log);
}

// A round that a mark marks and that grows prints its earlier strips and
// labels again as "補", each with its reprint record, and the new row new.
TEST_P(ContinuationTest, AMarkedRoundThatGrowsReprintsItsEarlierStripsAndLabels) {
    LoopWindow t(GetParam());
    labelPrinter(t);
    t.world.kitchenPort(QStringLiteral("K1"), QStringLiteral("EPSONTM"), QStringLiteral("K1"), QStringLiteral("Y"),
                        QStringLiteral("Y"));
    t.world.kitchenPort(QStringLiteral("L1"), QStringLiteral("WINP35"), QStringLiteral("L1"), QStringLiteral("N"),
                        QStringLiteral("N"));
    t.world.header(kPid);
    t.world.item(kPid, kTime, QStringLiteral("K1"));
    t.world.item(kPid, kTime, QStringLiteral("K1"), QStringLiteral("湯"));
    t.world.item(kPid, kTime, QStringLiteral("L1"), QStringLiteral("奶茶"));
    t.open(true);
    t.start();
    ASSERT_EQ(jobsOn(t, QStringLiteral("K1"), QStringLiteral("*菜條號*")).size(), 2);
    ASSERT_EQ(jobsOn(t, QStringLiteral("L1"), QStringLiteral("*標籤*")).size(), 1);

    const qint64 noodles = t.world.item(kPid, kTime, QStringLiteral("K1"), QStringLiteral("麵"));
    const qint64 tea = t.world.item(kPid, kTime, QStringLiteral("L1"), QStringLiteral("紅茶"));
    t.runTicks(8);
    const QStringList strips = jobsOn(t, QStringLiteral("K1"), QStringLiteral("*菜條號*"));
    EXPECT_EQ(strips.size(), 5) << strips.join(u' ').toStdString();
    EXPECT_EQ(countWith(strips, QStringLiteral("補")), 2);
    EXPECT_EQ(jobsOn(t, QStringLiteral("L1"), QStringLiteral("*標籤*")).size(), 2);
    EXPECT_EQ(reprintRecords(t), QStringLiteral("3"));
    EXPECT_FALSE(column(t, "KSMark", noodles).isEmpty());
    EXPECT_FALSE(column(t, "KSMark", tea).isEmpty());
    EXPECT_NE(t.world.markOf(tea), QStringLiteral("<NULL>"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ContinuationTest, ::testing::ValuesIn(test::allDbKinds()), test::dbKindName);

// The database goes away while a round prints, after some of its paper was
// accepted: the round keeps that paper. After the reconnect the number that
// could not be written is written, the round prints only what it still owes
// (no second ticket, no second bell) and is marked with its ticket's number.
TEST(Continuation, ARoundALostDatabaseCutPrintsOnlyWhatItOwesAfterTheReconnect) {
    KP_REQUIRE_DB_KIND(DbKind::PostgreSQL);
    const struct {
        const char* name;
        const char* type;
        const char* printItem;
        const char* lostAfter;  // the title of the paper after which the database goes away
        int tickets;
        int strips;
        const char* sortByType = "";  // "ITEM": one grouped strip per group of equal rows
        const char* dishes = "炒飯 湯 麵 飯";  // the first one first in menu order too
        const char* stripMarks = "0001 0002 0003 0004";  // sorted
    } cases[] = {
        {"after the second strip", "EPSONTM", "Y", "菜條號: 0002", 1, 4},
        {"after the second grouped strip", "EPSONTM", "Y", "菜條號: 0002", 1, 4, "ITEM"},
        // The two equal rows still owed share one strip, as before the outage.
        {"a group of two owed after the first grouped strip", "EPSONTM", "Y", "菜條號: 0001", 1, 2, "ITEM", "炒飯 湯 湯",
         "0001 0002 0002"},
        {"between two copies", "EPSON2C", "N", "總單號:", 2, 0},
        {"after a label port's ticket", "WINP35", "N", "總單號:", 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopWindow t(DbKind::PostgreSQL);
        if (*c.sortByType) t.world.param(QStringLiteral("KPSortByType"), QLatin1String(c.sortByType));
        const RoundPort r = roundPort(t, c.type, c.printItem);
        const bool label = r.port == QStringLiteral("L1");
        const QString& port = r.port;
        const QString& ticketPrinter = r.ticketPrinter;
        std::vector<qint64> rows;
        for (const QString& name : QString::fromUtf8(c.dishes).split(u' '))
            rows.push_back(t.world.item(kPid, kTime, port, name));
        t.world.exec(QStringLiteral("UPDATE ORDERI SET TypeNo = 1 WHERE RNo = ?"), {rows.front()});

        ASSERT_NO_FATAL_FAILURE(printThroughAnOutage(t, QString::fromUtf8(c.lostAfter)));

        const QStringList jobs = jobsOn(t, ticketPrinter);
        EXPECT_EQ(jobs.size() - countWith(jobs, QStringLiteral("菜條號")), c.tickets) << jobs.join(u' ').toStdString();
        EXPECT_EQ(countWith(jobs, QStringLiteral("菜條號")), c.strips) << jobs.join(u' ').toStdString();
        for (int n = 1; n <= c.strips; ++n)
            EXPECT_EQ(countWith(jobs, QStringLiteral(" %1.pdf").arg(n, 4, 10, QLatin1Char('0'))), 1) << n;
        EXPECT_EQ(countWith(jobs, QStringLiteral("補")), 0);
        EXPECT_EQ(countWith(jobs, QStringLiteral("0000.")), 0);
        QStringList marks, strips;
        for (const qint64 rno : rows) {
            marks << t.world.markOf(rno);
            strips << column(t, "KSMark", rno);
        }
        EXPECT_EQ(marks, QStringList(rows.size(), QStringLiteral("0001")));
        if (c.strips) {
            // Grouped strips go in menu order, not list order.
            if (*c.sortByType) strips.sort();
            EXPECT_EQ(strips.join(u' '), QLatin1String(c.stripMarks));
        }
        if (label) {
            EXPECT_EQ(jobsOn(t, QStringLiteral("L1"), QStringLiteral("*標籤*")).size(), 1);
            EXPECT_EQ(jobsOn(t, QStringLiteral("L1"), QStringLiteral("*.prn")).size(), 1);  // one bell
            EXPECT_EQ(strips.join(u' '), QLatin1String(c.stripMarks));
        }
        EXPECT_EQ(reprintRecords(t), QStringLiteral("0"));
        EXPECT_FALSE(t.world.textLog().contains(QStringLiteral("無法讀取點單主檔"))) << qPrintable(t.world.textLog());
    }
}

// A broadcast whose first printer's ticket is out when the database goes
// away prints the other printers' tickets after the reconnect, under the
// first one's number, and each printer gets one.
TEST(Continuation, ABroadcastALostDatabaseCutPrintsTheTicketsItOwesAfterTheReconnect) {
    KP_REQUIRE_DB_KIND(DbKind::PostgreSQL);
    LoopWindow t(DbKind::PostgreSQL);
    t.world.kitchenPort(QStringLiteral("K1"), QStringLiteral("EPSONTM"), QStringLiteral("K1"));
    t.world.kitchenPort(QStringLiteral("K2"), QStringLiteral("EPSONTM"), QStringLiteral("K2"));
    t.world.header(kPid);
    const qint64 rice = t.world.item(kPid, kTime, QStringLiteral("XKA"));
    ASSERT_NO_FATAL_FAILURE(printThroughAnOutage(t, QStringLiteral("出單機_K1")));
    EXPECT_EQ(jobsOn(t, QStringLiteral("K1")).size(), 1) << jobsOn(t, QStringLiteral("K1")).join(u' ').toStdString();
    EXPECT_EQ(jobsOn(t, QStringLiteral("K2")).size(), 1) << jobsOn(t, QStringLiteral("K2")).join(u' ').toStdString();
    EXPECT_EQ(t.world.markOf(rice), QStringLiteral("0001"));
}

// Every number drawn for paper: when the connection goes away during the
// draw, nothing is printed under "0000"; the round waits and, after the
// reconnect, prints once with real numbers and is marked.
TEST(Continuation, ANumberDrawThatLosesTheConnectionPrintsNothingUntilTheReconnect) {
    KP_REQUIRE_DB_KIND(DbKind::PostgreSQL);
    const struct {
        const char* name;
        const char* type;
        const char* printList;
        const char* printItem;
        const char* series;  // the series whose draw loses the connection
        const char* printer;
        int jobs;  // on the printer, in all
    } cases[] = {
        {"order ticket", "EPSONTM", "Y", "N", "K1", "K1", 1},
        {"58 mm ticket", "PLIST58", "Y", "N", "K1", "K1", 1},
        {"ESC/POS ticket", "PRINTESC", "Y", "N", "K1", "K1", 1},
        {"item-list ticket", "PLISTITEM", "Y", "N", "I1", "K1", 1},
        {"strip", "EPSONTM", "Y", "Y", "S1", "K1", 3},
        {"label run", "WINP35", "N", "N", "L1", "L1", 2},  // the bell and the labels
        {"label", "WINP35", "N", "N", "S1", "L1", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopWindow t(DbKind::PostgreSQL);
        const QString port = QString::fromUtf8(c.printer);
        if (port == QStringLiteral("L1")) labelPrinter(t);
        t.world.kitchenPort(port, QLatin1String(c.type), port, QLatin1String(c.printList), QLatin1String(c.printItem));
        t.world.header(kPid);
        const qint64 rice = t.world.item(kPid, kTime, port);
        t.world.item(kPid, kTime, port, QStringLiteral("湯"));
        // The series' first draw ends the service's own connection.
        for (const QString& sql : test::connectionLostAtFirstDraw(QString::fromUtf8(c.series))) t.world.exec(sql);
        t.open(true);
        t.start();
        ASSERT_TRUE(gCN->lost());
        EXPECT_EQ(countWith(jobsOn(t, port), QStringLiteral("0000.")), 0);
        t.runTicks(8);
        ASSERT_FALSE(gCN->lost());

        const QStringList jobs = jobsOn(t, port);
        EXPECT_EQ(jobs.size(), c.jobs) << jobs.join(u' ').toStdString();
        EXPECT_EQ(countWith(jobs, QStringLiteral("0000.")), 0) << jobs.join(u' ').toStdString();
        // A label run that printed nothing draws its run number again.
        const QString mark = t.world.markOf(rice);
        EXPECT_TRUE(mark == QStringLiteral("0001") || (port == QStringLiteral("L1") && mark == QStringLiteral("0002")))
            << mark.toStdString();
        EXPECT_NE(column(t, "KSMark", rice), QStringLiteral("0000"));
        EXPECT_FALSE(t.world.textLog().contains(QStringLiteral("編號程序錯誤"))) << qPrintable(t.world.textLog());
    }
}

// A read a ticket or its labels make before their paper, whose failure on a
// live connection keeps a default: when it fails because the connection
// went away, nothing is printed under that default; the round waits and,
// after the reconnect, prints once with what the read gives. The round was
// printed and got an add-on since, so no number is drawn after the read
// that would stop the job anyway.
TEST(Continuation, AReadBeforePaperThatLosesTheConnectionPrintsNothingUntilTheReconnect) {
    KP_REQUIRE_DB_KIND(DbKind::PostgreSQL);
    const char* const department = "upper(CodeType) = 'KPTYPE' AND Code = 'HOT'";
    const struct {
        const char* name;
        const char* type;
        const char* port;  // and its printer
        const char* printList;
        const char* printOrderAddNo;
        const char* table;  // the read that loses the connection: its table
        const char* row;    // and a row only it reaches
        const char* paper;  // the pattern of the paper's job
        const char* holds;  // in the job's name or content
    } cases[] = {
        {"ticket's department", "EPSONTM", "K1", "Y", "N", "xxCODE", department, "*部門_*", "部門_熱炒"},
        {"ESC/POS ticket's department", "PRINTESC", "K1", "Y", "N", "xxCODE", department, "*部門_*", "部門_熱炒"},
        {"labels' department", "WINP35", "L1", "N", "N", "xxCODE", department, "*標籤*", ".熱炒標籤"},
        {"ticket's 加點 number", "EPSONTM", "K1", "Y", "Y", "ORDERI", "OrderTime = '11:00:00'", "*部門_*",
         "加點: A1 +1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopWindow t(DbKind::PostgreSQL);
        const QString port = QString::fromUtf8(c.port);
        if (port == QStringLiteral("L1")) labelPrinter(t);
        t.world.kitchenPort(port, QLatin1String(c.type), port, QLatin1String(c.printList), QStringLiteral("N"));
        t.world.param(QStringLiteral("PrintOrderAddNo"), QLatin1String(c.printOrderAddNo));
        t.world.exec(QStringLiteral("INSERT INTO xxCODE (CodeType, Code, Dscp) VALUES ('KPTYPE', 'HOT', '熱炒')"));
        t.world.header(kPid);
        t.world.item(kPid, QStringLiteral("11:00:00"), port, QStringLiteral("湯"), QStringLiteral("0007"));
        MainWindow& w = t.open(true);
        w.settings.KPCycleTime = 1;
        w.ticketRenderer().vsp().setBackend(printdoc::OutputKind::Pdf, std::make_shared<printdoc::RecordingBackend>());
        t.start();
        // Once the service runs (its start reads the departments and the
        // open rows), the round's add-on comes and the read is set to fail.
        const qint64 rice = t.world.item(kPid, kTime, port, QStringLiteral("炒飯"), QStringLiteral("0001"));
        t.world.exec(QStringLiteral("UPDATE ORDERI SET KSMark = '0001' WHERE RNo = ?"), {rice});
        const qint64 egg = t.world.item(kPid, kTime, port, QStringLiteral("加蛋"));
        t.world.exec(QStringLiteral("UPDATE ORDERI SET ItemType = 'A1' WHERE RNo = ?"), {egg});
        for (const QString& sql : test::connectionLostAtFirstRead(QLatin1String(c.table), QString::fromUtf8(c.row)))
            t.world.exec(sql);
        t.runTicks(1);
        ASSERT_TRUE(gCN->lost());
        const QStringList whileLost = jobsOn(t, port, QString::fromUtf8(c.paper));
        EXPECT_TRUE(whileLost.isEmpty()) << whileLost.join(u' ').toStdString();
        t.runTicks(8);
        ASSERT_FALSE(gCN->lost());

        const QStringList jobs = jobsOn(t, port, QString::fromUtf8(c.paper));
        ASSERT_EQ(jobs.size(), 1) << jobs.join(u' ').toStdString();
        const QString job = t.printers->root() + u'/' + port + u'/' + jobs.first();
        EXPECT_TRUE((jobs.first() + QString::fromUtf8(test::readBytes(job))).contains(QString::fromUtf8(c.holds)))
            << jobs.first().toStdString();
        EXPECT_EQ(t.world.markOf(egg), QStringLiteral("0001"));
    }
}

}  // namespace
}  // namespace kp::service
