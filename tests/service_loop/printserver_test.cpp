// A print server that stops answering (a CUPS restart or upgrade) is an
// outage, not a missing printer: the rounds of those seconds wait, unmarked,
// and print once when it answers again, without what was on paper before.
// Through the dispatcher with the real renderers.

#include "roundworld.h"

#include "printinghook.h"
#include "support/downserverspooler.h"

#include <gtest/gtest.h>

namespace kp::service {
namespace {

using test::column;
using test::countWith;
using test::jobsOn;
using test::kPid;
using test::kTime;
using test::LoopWindow;

TEST(PrintServerOutage, RoundsWaitWhileItDoesNotAnswerAndPrintOnceWhenItDoes) {
    const struct {
        const char* name;
        const char* type;
        const char* printItem;
        const char* goesAwayAt;  // "": stopped before the round
        int tickets;
        int strips;
    } cases[] = {
        {"stopped before the round", "EPSONTM", "Y", "", 1, 2},
        {"stopped during the round's strips", "EPSONTM", "Y", "菜條號: 0002", 1, 2},
        {"stopped during a ticket's Send-Document", "EPSONTM", "Y", "總單號:", 1, 2},
        {"a second copy's port stopped at its second copy", "EPSON2C", "N", "總單號:", 2, 0},
        {"a label port stopped before the round", "WINP35", "N", "", 1, 0},
        {"a label port stopped at its labels", "WINP35", "N", "標籤", 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopWindow t;
        const test::RoundPort r = test::roundPort(t, c.type, c.printItem);
        const bool label = r.port == QStringLiteral("L1");
        const std::vector<qint64> rows{t.world.item(kPid, kTime, r.port),
                                       t.world.item(kPid, kTime, r.port, QStringLiteral("湯"))};
        test::DownServerSpooler server(*t.printers);
        const QString at = QString::fromUtf8(c.goesAwayAt);
        server.down = at.isEmpty();
        // A two-copy port's server goes away at its second copy, once the
        // first is on paper.
        test::PrintingHook firstCopy(server);
        if (c.tickets == 2) {
            firstCopy.onlyWith = at;
            firstCopy.whilePrinting = [&] { server.goDownAt = at; };
        } else {
            server.goDownAt = at;
        }
        t.open(true);
        t.start();
        t.runTicks(12);  // several scans while it is away
        ASSERT_TRUE(server.down);
        for (const qint64 rno : rows) EXPECT_EQ(t.world.markOf(rno), QStringLiteral("<NULL>")) << rno;
        QString log = t.world.textLog();
        EXPECT_EQ(log.count(QStringLiteral("列印伺服器無法連線, 送廚單保留待印:") + server.lostMessage()), 1)
            << qPrintable(log);
        EXPECT_FALSE(log.contains(QStringLiteral("未安裝"))) << qPrintable(log);

        server.down = false;
        t.runTicks(8);
        log = t.world.textLog();
        EXPECT_EQ(log.count(QStringLiteral("列印伺服器連線恢復")), 1) << qPrintable(log);
        EXPECT_EQ(log.count(QStringLiteral("列印伺服器無法連線")), 1) << qPrintable(log);
        const QStringList jobs = jobsOn(t, r.ticketPrinter);
        EXPECT_EQ(jobs.size() - countWith(jobs, QStringLiteral("菜條號")), c.tickets) << jobs.join(u' ').toStdString();
        EXPECT_EQ(countWith(jobs, QStringLiteral("菜條號")), c.strips) << jobs.join(u' ').toStdString();
        EXPECT_EQ(countWith(jobs, QStringLiteral("補")), 0);
        const QString mark = t.world.markOf(rows.front());
        EXPECT_FALSE(mark.startsWith(u'<') || mark == QStringLiteral("9999")) << mark.toStdString();
        for (const qint64 rno : rows) {
            EXPECT_EQ(t.world.markOf(rno), mark) << rno;
            if (c.strips || label) {
                EXPECT_FALSE(column(t, "KSMark", rno).isEmpty()) << rno;
            }
        }
        if (label) {
            EXPECT_EQ(jobsOn(t, QStringLiteral("L1"), QStringLiteral("*標籤*")).size(), 1);
            EXPECT_EQ(jobsOn(t, QStringLiteral("L1"), QStringLiteral("*.prn")).size(), 1);  // one bell
        }
        EXPECT_EQ(test::reprintRecords(t), QStringLiteral("0"));
    }
}

}  // namespace
}  // namespace kp::service
