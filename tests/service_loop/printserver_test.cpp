// A print server that stops answering (a CUPS restart or upgrade) is an
// outage, not a missing printer: the rounds of those seconds wait, unmarked,
// and print once when it answers again, without what was on paper before.
// Through the dispatcher with the real renderers.

#include "roundworld.h"

#include "printinghook.h"
#include "support/downserverspooler.h"

#include "service/roundrecords.h"
#include "support/testenv.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace kp::service {
namespace {

using test::column;
using test::countWith;
using test::DbKind;
using test::jobsOn;
using test::kPid;
using test::kTime;
using test::LoopWindow;
using test::restart;

// An ESC/POS port's strips store no number.
bool escPort(const char* type) { return QLatin1String(type) == QLatin1String("PRINTESC"); }

// Every piece of the round on paper once, none as a "補" copy, and the
// round marked with a ticket number; returns that mark.
QString expectOnPaperOnce(LoopWindow& t, const test::RoundPort& r, const std::vector<qint64>& rows, int tickets,
                          int strips, bool numbered = true) {
    const bool label = r.port == QStringLiteral("L1");
    const QStringList jobs = jobsOn(t, r.ticketPrinter);
    EXPECT_EQ(jobs.size() - countWith(jobs, QStringLiteral("菜條號")), tickets) << jobs.join(u' ').toStdString();
    EXPECT_EQ(countWith(jobs, QStringLiteral("菜條號")), strips) << jobs.join(u' ').toStdString();
    EXPECT_EQ(countWith(jobs, QStringLiteral("補")), 0);
    const QString mark = t.world.markOf(rows.front());
    EXPECT_FALSE(mark.startsWith(u'<') || mark == QStringLiteral("9999")) << mark.toStdString();
    for (const qint64 rno : rows) {
        EXPECT_EQ(t.world.markOf(rno), mark) << rno;
        if ((strips && numbered) || label) {
            EXPECT_FALSE(column(t, "KSMark", rno).isEmpty()) << rno;
        }
    }
    return mark;
}

// On each database: what the outage keeps and writes back goes through
// the round's own marks and numbers.
class PrintServerOutage : public ::testing::TestWithParam<DbKind> {
protected:
    void SetUp() override { KP_REQUIRE_DB_KIND(GetParam()); }
};

TEST_P(PrintServerOutage, RoundsWaitWhileItDoesNotAnswerAndPrintOnceWhenItDoes) {
    const struct {
        const char* name;
        const char* type;
        const char* printItem;
        const char* goesAwayAt;  // "": stopped before the round
        int tickets;
        int strips;
        bool afterAccepted = false;  // the document where it goes away is on paper
    } cases[] = {
        {"stopped before the round", "EPSONTM", "Y", "", 1, 2},
        {"stopped during the round's strips", "EPSONTM", "Y", "菜條號: 0002", 1, 2},
        {"stopped during a ticket's Send-Document", "EPSONTM", "Y", "總單號:", 1, 2},
        {"a second copy's port stopped at its second copy", "EPSON2C", "N", "總單號:", 2, 0},
        {"an ESC/POS port stopped after its first strip", "PRINTESC", "Y", "菜條號", 1, 2, true},
        {"a label port stopped before the round", "WINP35", "N", "", 1, 0},
        {"a label port stopped at its labels", "WINP35", "N", "標籤", 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopWindow t(GetParam());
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
            server.afterAccepted = c.afterAccepted;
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
        expectOnPaperOnce(t, r, rows, c.tickets, c.strips, !escPort(c.type));
        if (label) {
            EXPECT_EQ(jobsOn(t, QStringLiteral("L1"), QStringLiteral("*標籤*")).size(), 1);
            EXPECT_EQ(jobsOn(t, QStringLiteral("L1"), QStringLiteral("*.prn")).size(), 1);  // one bell
        }
        EXPECT_EQ(test::reprintRecords(t), QStringLiteral("0"));
    }
}

// A piece whose print job the outage cut (created or sent without an
// answer) is asked about once the server answers again, before the round
// prints anything: one the server holds counts as on paper and is not
// printed again; one it lost is cancelled and printed once more. Either way
// every piece is on paper once and the round is marked.
TEST_P(PrintServerOutage, ACutJobCountsAsOnPaperOnlyWhenTheServerHoldsIt) {
    const struct {
        const char* name;
        const char* type;
        const char* printItem;
        const char* cutAt;
        bool kept;
        int tickets;
        int strips;
    } cases[] = {
        {"a ticket the server lost", "EPSONTM", "Y", "總單號:", false, 1, 2},
        {"a ticket the server holds", "EPSONTM", "Y", "總單號:", true, 1, 2},
        {"a strip the server lost", "EPSONTM", "Y", "菜條號: 0002", false, 1, 2},
        {"a strip the server holds", "EPSONTM", "Y", "菜條號: 0002", true, 1, 2},
        {"an ESC/POS strip the server lost", "PRINTESC", "Y", "菜條號", false, 1, 2},
        {"an ESC/POS strip the server holds", "PRINTESC", "Y", "菜條號", true, 1, 2},
        {"a second copy the server lost", "EPSON2C", "N", "總單號:", false, 2, 0},
        {"a second copy the server holds", "EPSON2C", "N", "總單號:", true, 2, 0},
        {"labels the server lost", "WINP35", "N", "標籤", false, 1, 0},
        {"labels the server holds", "WINP35", "N", "標籤", true, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopWindow t(GetParam());
        const test::RoundPort r = test::roundPort(t, c.type, c.printItem);
        const bool label = r.port == QStringLiteral("L1");
        const std::vector<qint64> rows{t.world.item(kPid, kTime, r.port),
                                       t.world.item(kPid, kTime, r.port, QStringLiteral("湯"))};
        test::DownServerSpooler server(*t.printers);
        server.cutsJob = true;
        server.cutJobKept = c.kept;
        const QString at = QString::fromUtf8(c.cutAt);
        test::PrintingHook firstCopy(server);
        if (c.tickets == 2) {
            firstCopy.onlyWith = at;
            firstCopy.whilePrinting = [&] { server.goDownAt = at; };
        } else {
            server.goDownAt = at;
        }
        t.open(true);
        t.start();
        t.runTicks(6);
        ASSERT_TRUE(server.down);
        ASSERT_EQ(server.cutJobs().size(), 1);
        for (const qint64 rno : rows) EXPECT_EQ(t.world.markOf(rno), QStringLiteral("<NULL>")) << rno;

        server.down = false;
        t.runTicks(8);
        EXPECT_TRUE(server.cutJobs().isEmpty());
        const QString mark = expectOnPaperOnce(t, r, rows, c.tickets, c.strips, !escPort(c.type));
        if (label) {
            EXPECT_EQ(jobsOn(t, QStringLiteral("L1"), QStringLiteral("*標籤*")).size(), 1);
        }
        // The ticket on paper before the outage carries the round's mark.
        if (c.kept && c.strips) {
            EXPECT_EQ(mark, QStringLiteral("0001"));
        }
        const QString log = t.world.textLog();
        EXPECT_EQ(log.count(c.kept ? QStringLiteral("列印伺服器中斷的列印工作已在伺服器上, 不再重印:cut-9000(completed):")
                                   : QStringLiteral("列印伺服器中斷的列印工作未印出, 已取消並重新列印:cut-9000(")),
                  1)
            << qPrintable(log);
        EXPECT_EQ(test::reprintRecords(t), QStringLiteral("0"));
    }
}

// A broadcast over three stations whose second station's job the outage
// cuts: the round waits; once the server answers the stations that lack the
// ticket get it, the first (and the second when the server held its job)
// not again.
TEST_P(PrintServerOutage, ABroadcastCutAtItsSecondStationServesEveryStationOnce) {
    const QStringList stations{QStringLiteral("K1"), QStringLiteral("K2"), QStringLiteral("K3")};
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "held by the server" : "lost by the server");
        LoopWindow t(GetParam());
        for (const QString& k : stations) {
            QDir().mkpath(t.printers->root() + u'/' + k);
            t.world.kitchenPort(k, QStringLiteral("EPSONTM"), k);
        }
        t.world.header(kPid);
        const qint64 rice = t.world.item(kPid, kTime, QStringLiteral("XKA"));
        test::DownServerSpooler server(*t.printers);
        server.cutsJob = true;
        server.cutJobKept = kept;
        server.goDownAt = QStringLiteral("出單機_K2");
        t.open(true);
        t.start();
        t.runTicks(6);
        ASSERT_TRUE(server.down);
        EXPECT_EQ(t.world.markOf(rice), QStringLiteral("<NULL>"));
        EXPECT_EQ(jobsOn(t, QStringLiteral("K1")).size(), 1);
        EXPECT_EQ(jobsOn(t, QStringLiteral("K2")).size(), kept ? 1 : 0);
        EXPECT_TRUE(jobsOn(t, QStringLiteral("K3")).isEmpty());

        server.down = false;
        t.runTicks(8);
        for (const QString& k : stations) EXPECT_EQ(jobsOn(t, k).size(), 1) << k.toStdString();
        EXPECT_EQ(t.world.markOf(rice), QStringLiteral("0001"));
    }
}

// A stop during the outage saves the cut job it could not ask about, with
// its piece; the next start, with the server back, asks before anything
// prints: a strip the server lost is cancelled and printed once more, one it
// holds is not printed again; the rest of the round prints once.
TEST_P(PrintServerOutage, ACutJobAStopSavedIsAskedAboutAtTheNextStart) {
    const struct {
        const char* type;
        // The strip whose job is cut; an ESC/POS port's second one (its
        // strips all carry the ticket's title), once its first is on paper.
        const char* cutAt;
    } ports[] = {{"EPSONTM", "菜條號: 0002"}, {"PRINTESC", "菜條號"}};
    for (const auto& port : ports) {
        for (const bool kept : {false, true}) {
            SCOPED_TRACE(std::string(port.type) + (kept ? ", held by the server" : ", lost by the server"));
            LoopWindow t(GetParam());
            const test::RoundPort r = test::roundPort(t, port.type, "Y");
            const std::vector<qint64> rows{t.world.item(kPid, kTime, r.port),
                                           t.world.item(kPid, kTime, r.port, QStringLiteral("湯"))};
            test::DownServerSpooler server(*t.printers);
            server.cutsJob = true;
            server.cutJobKept = kept;
            const QString at = QString::fromUtf8(port.cutAt);
            test::PrintingHook firstStrip(server);
            if (escPort(port.type)) {
                firstStrip.withRaw = true;
                firstStrip.onlyWith = at;
                firstStrip.whilePrinting = [&] { server.goDownAt = at; };
            } else {
                server.goDownAt = at;
            }
            t.open(true);
            t.start();
            t.runTicks(4);
            ASSERT_TRUE(server.down);
            t.w.reset();  // the stop
            const QString file = roundRecordsPath(t.world.programFolder);
            ASSERT_TRUE(QFileInfo::exists(file));
            EXPECT_TRUE(test::readBytes(file).contains("\"cutJobs\"")) << test::readBytes(file).toStdString();

            // A new process knows only what the file says.
            server.forgetCutJobs();
            server.down = false;
            restart(t);
            EXPECT_EQ(server.settled, 1);
            EXPECT_TRUE(server.cutJobs().isEmpty());
            EXPECT_FALSE(QFileInfo::exists(file));
            const QStringList jobs = jobsOn(t, r.ticketPrinter);
            EXPECT_EQ(jobs.size() - countWith(jobs, QStringLiteral("菜條號")), 1) << jobs.join(u' ').toStdString();
            EXPECT_EQ(countWith(jobs, QStringLiteral("菜條號")), 2) << jobs.join(u' ').toStdString();
            for (const qint64 rno : rows) EXPECT_EQ(t.world.markOf(rno), QStringLiteral("0001")) << rno;
            // A strip printed again has a number of its own.
            if (!escPort(port.type)) {
                EXPECT_EQ(column(t, "KSMark", rows.back()), kept ? QStringLiteral("0002") : QStringLiteral("0003"));
            }
            EXPECT_EQ(t.world.textLog().count(kept ? QStringLiteral("不再重印:cut-9000") : QStringLiteral("已取消並重新列印:cut-9000")), 1)
                << qPrintable(t.world.textLog());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PrintServerOutage, ::testing::ValuesIn(test::allDbKinds()), test::dbKindName);

}  // namespace
}  // namespace kp::service
