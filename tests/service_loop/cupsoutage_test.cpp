// The print server's outages through the dispatcher with the real renderers
// and the CUPS spooler, on a private cupsd of the test's own that the test
// pauses (SIGSTOP: it takes connections and answers nothing) and kills.

#include "roundworld.h"

#include "platform/spool/cupshooks.h"
#include "platform/spool/cupsspooler.h"
#include "platform/spool/cupstest.h"
#include "platform/spool/privatecupsd.h"
#include "platform/spool/processspooler.h"
#include "foundation/printerstatus.h"
#include "service/roundrecords.h"
#include "support/testenv.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <QThread>
#include <csignal>
#include <cups/cups.h>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace kp::service {
namespace {

using test::DbKind;
using test::kPid;
using test::kTime;
using test::LoopWindow;
namespace cupsd = test::cups;
using test::cups::hooks::afterCreateJobUnanswered;
using test::cups::hooks::answerTitle;
using test::cups::hooks::beforeAnswer;
namespace hooks = test::cups::hooks;

// The CUPS spooler on a private server as the process spooler, with queues
// for the stations, for the test's life.
struct CupsWorld {
    explicit CupsWorld(LoopWindow& t, const QStringList& queues) : t_(t) {
        started = server.start();
        for (const QString& q : queues) {
            started = started && server.addQueue(q);
            QDir().mkpath(t.printers->root() + u'/' + q);  // the Start check's list
        }
        spooler.setStallMs(2000);
        spool::setSpooler(&spooler);
    }
    ~CupsWorld() {
        t_.w.reset();
        spool::setSpooler(t_.printers.get());
    }
    // The jobs of order rounds the server printed on `queue` (not Start's
    // test slip) whose title holds `part`.
    int printed(const QString& queue, const QString& part = {}) const {
        int n = 0;
        for (const QString& line : server.pageLog())
            if (line.startsWith(queue + u' ') && line.contains(part) && !line.contains(QStringLiteral("測試"))) ++n;
        return n;
    }
    // The same once the server had the time to print `expected` of them (it
    // writes its page log only after a job printed): where a job stays held,
    // settle() cannot tell.
    int printedWhenDone(const QString& queue, const QString& part, int expected) const {
        QDeadlineTimer deadline(20000);
        while (printed(queue, part) < expected && !deadline.hasExpired()) QThread::msleep(50);
        return printed(queue, part);
    }
    // Waits until the server has finished every job it holds; false when
    // one stays (held, or pending without its document).
    bool settle() const {
        QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired()) {
            bool active = false;
            for (const QString& q : spooler.printers()) active = active || !spooler.jobs(q).isEmpty();
            if (!active) return true;
            QThread::msleep(50);
        }
        return false;
    }

    LoopWindow& t_;
    cupsd::PrivateCupsd server;
    spool::CupsSpooler spooler;
    bool started = false;
};

// On each database: what the outage keeps and writes back goes through
// the round's own marks and numbers.
class CupsOutage : public ::testing::TestWithParam<DbKind> {
protected:
    void SetUp() override { KP_REQUIRE_DB_KIND(GetParam()); }
};

// A broadcast over three stations whose second station's document the
// server takes and never answers (paused, then killed while the spooler
// waits): not on paper, the round waits; after the restart the second and
// third stations print, the first not again, and the job cut is cancelled.
TEST_P(CupsOutage, ABroadcastWhoseSecondDocumentIsNeverAnsweredServesEveryStationOnce) {
    KP_REQUIRE_CUPS();
    LoopWindow t(GetParam());
    const QStringList stations{QStringLiteral("K1"), QStringLiteral("K2"), QStringLiteral("K3")};
    CupsWorld cups(t, stations);
    ASSERT_TRUE(cups.started);
    for (const QString& k : stations) t.world.kitchenPort(k, QStringLiteral("EPSONTM"), k);
    t.world.header(kPid);
    const qint64 rice = t.world.item(kPid, kTime, QStringLiteral("XKA"));
    std::thread killer;
    answerTitle = QStringLiteral("出單機_K2");
    beforeAnswer = [&] {
        cups.server.signal(SIGSTOP);
        killer = std::thread([&] {
            QThread::msleep(300);
            cups.server.signal(SIGKILL);
        });
    };
    t.open(true);
    t.start();
    if (killer.joinable()) killer.join();
    cups.server.kill();
    ASSERT_FALSE(beforeAnswer) << "the hook ran";
    t.runTicks(4);
    EXPECT_EQ(t.world.markOf(rice), QStringLiteral("<NULL>"));
    EXPECT_FALSE(t.world.textLog().contains(QStringLiteral("9999")));

    ASSERT_TRUE(cups.server.start());
    t.runTicks(8);
    EXPECT_TRUE(cups.settle()) << "a job of the service is left in the server";
    for (const QString& k : stations) EXPECT_EQ(cups.printed(k), 1) << k.toStdString();
    EXPECT_EQ(t.world.markOf(rice), QStringLiteral("0001"));
    EXPECT_TRUE(cups.spooler.cutJobs().isEmpty());
    const QString log = t.world.textLog();
    EXPECT_EQ(log.count(QStringLiteral("已取消並重新列印:K2-")), 1) << qPrintable(log);
}

// A server that hangs in a ticket's Send-Document (paused while the spooler
// waits for the answer) is an outage within the stall time, with a reason
// that says so in the text log and in the error record. Once it resumes it
// prints the document it held: the ticket counts as on paper, the round's
// strips follow, all once.
TEST_P(CupsOutage, AServerHungInATicketIsAnOutageWithinSecondsAndTheRoundPrintsOnce) {
    KP_REQUIRE_CUPS();
    LoopWindow t(GetParam());
    CupsWorld cups(t, {QStringLiteral("K1")});
    ASSERT_TRUE(cups.started);
    const test::RoundPort r = test::roundPort(t, "EPSONTM", "Y");
    const std::vector<qint64> rows{t.world.item(kPid, kTime, r.port),
                                   t.world.item(kPid, kTime, r.port, QStringLiteral("湯"))};
    answerTitle = QStringLiteral("總單號");
    beforeAnswer = [&] { cups.server.signal(SIGSTOP); };
    QElapsedTimer took;
    took.start();
    {
        cupsd::Watchdog limit(cups.server, 20000);
        t.open(true);
        t.start();
        EXPECT_FALSE(limit.finish()) << "still waiting at the test's limit";
    }
    EXPECT_LT(took.elapsed(), 10000);
    ASSERT_FALSE(beforeAnswer) << "the hook ran";
    for (const qint64 rno : rows) EXPECT_EQ(t.world.markOf(rno), QStringLiteral("<NULL>")) << rno;
    const QString lost = QStringLiteral("列印伺服器無法連線, 送廚單保留待印:no answer in 2 s");
    EXPECT_EQ(t.world.textLog().count(lost), 1) << qPrintable(t.world.textLog());
    const QString errors = t.world.errorLog();
    EXPECT_TRUE(errors.contains(QStringLiteral("no answer in 2 s"))) << qPrintable(errors);
    EXPECT_FALSE(errors.contains(QStringLiteral("Success"))) << qPrintable(errors);
    EXPECT_FALSE(errors.contains(QStringLiteral("No such file"))) << qPrintable(errors);

    cups.server.signal(SIGCONT);
    t.runTicks(8);
    EXPECT_TRUE(cups.settle()) << "a job of the service is left in the server";
    EXPECT_EQ(cups.printed(QStringLiteral("K1"), QStringLiteral("總單號")), 1);
    EXPECT_EQ(cups.printed(QStringLiteral("K1"), QStringLiteral("菜條號")), 2);
    EXPECT_EQ(cups.printed(QStringLiteral("K1")), 3);
    for (const qint64 rno : rows) EXPECT_EQ(t.world.markOf(rno), QStringLiteral("0001")) << rno;
    EXPECT_EQ(t.world.textLog().count(QStringLiteral("不再重印:K1-")), 1) << qPrintable(t.world.textLog());
}

// A server that hangs before a round (paused: it takes connections and
// answers nothing) stops the scan's first question, the queue look-up,
// within the stall time; a stop raised during the hang ends the program well
// within its grace, the round unmarked and nothing marked "9999". Once the
// server resumes, the next start prints the round once.
TEST_P(CupsOutage, AStopDuringAHungQueueLookUpEndsWithinTheGraceAndTheRoundPrintsOnceLater) {
    KP_REQUIRE_CUPS();
    LoopWindow t(GetParam());
    CupsWorld cups(t, {QStringLiteral("K1")});
    ASSERT_TRUE(cups.started);
    const test::RoundPort r = test::roundPort(t, "EPSONTM", "Y");
    const std::vector<qint64> rows{t.world.item(kPid, kTime, r.port),
                                   t.world.item(kPid, kTime, r.port, QStringLiteral("湯"))};
    cups.server.signal(SIGSTOP);
    std::thread signal([] {
        QThread::msleep(500);
        ::kill(::getpid(), SIGTERM);
    });
    QElapsedTimer took;
    took.start();
    {
        cupsd::Watchdog limit(cups.server, 30000);
        test::runUntilStopped(t);
        signal.join();
        EXPECT_FALSE(limit.finish()) << "still waiting at the test's limit";
    }
    EXPECT_LT(took.elapsed(), os::kStopGraceMs);
    EXPECT_EQ(t.quits, std::vector<int>{0});
    for (const qint64 rno : rows) EXPECT_EQ(t.world.markOf(rno), QStringLiteral("<NULL>")) << rno;
    EXPECT_FALSE(t.world.textLog().contains(QStringLiteral("9999")));
    EXPECT_FALSE(t.world.errorLog().contains(QStringLiteral("Success"))) << qPrintable(t.world.errorLog());

    cups.server.signal(SIGCONT);
    test::restart(t);
    EXPECT_TRUE(cups.settle()) << "a job of the service is left in the server";
    EXPECT_EQ(cups.printed(QStringLiteral("K1"), QStringLiteral("總單號")), 1);
    EXPECT_EQ(cups.printed(QStringLiteral("K1"), QStringLiteral("菜條號")), 2);
    for (const qint64 rno : rows) EXPECT_EQ(t.world.markOf(rno), QStringLiteral("0001")) << rno;
}

// The server makes a ticket's job and stops before it answers the
// Create-Job; the service is stopped meanwhile. The job waits in the server
// held without its document, which is no printer problem; the stop saves
// it with the round, and the next start cancels it once the server
// answers, before the round's ticket prints; the round prints once.
TEST_P(CupsOutage, AnUnansweredCreateJobAtAStopIsSavedAndItsEmptyJobCancelledAtTheNextStart) {
    KP_REQUIRE_CUPS();
    LoopWindow t(GetParam());
    CupsWorld cups(t, {QStringLiteral("K1")});
    ASSERT_TRUE(cups.started);
    const test::RoundPort r = test::roundPort(t, "EPSONTM", "Y");
    const qint64 rice = t.world.item(kPid, kTime, r.port);
    std::thread stop;
    afterCreateJobUnanswered = [&] {
        cups.server.signal(SIGSTOP);
        stop = std::thread([] {
            QThread::msleep(300);
            ::kill(::getpid(), SIGTERM);
        });
    };
    {
        cupsd::Watchdog limit(cups.server, 30000);
        test::runUntilStopped(t);
        if (stop.joinable()) stop.join();
        EXPECT_FALSE(limit.finish()) << "still waiting at the test's limit";
    }
    ASSERT_FALSE(afterCreateJobUnanswered) << "the hook ran";
    t.w.reset();
    // With one more, of a job the server never made: dropped with one line.
    const QString file = roundRecordsPath(t.world.programFolder);
    QJsonObject saved = QJsonDocument::fromJson(test::readBytes(file)).object();
    QJsonArray creates = saved.value(QStringLiteral("unansweredCreates")).toArray();
    ASSERT_EQ(creates.size(), 1) << test::readBytes(file).toStdString();
    creates.append(QJsonObject{{"queue", "K1"}, {"title", "never made"}});
    saved.insert(QStringLiteral("unansweredCreates"), creates);
    test::writeBytes(file, QJsonDocument(saved).toJson());

    cups.server.signal(SIGCONT);
    QThread::msleep(500);  // the server has taken the rest of the cut exchange
    QList<int> empty;
    for (const spool::JobInfo& job : cups.spooler.jobs(QStringLiteral("K1"))) {
        EXPECT_EQ(job.state, spool::JobState::Held);
        EXPECT_EQ(job.documents, 0);
        empty << job.id;
    }
    ASSERT_FALSE(empty.isEmpty()) << "the server made no job";
    EXPECT_EQ(QueryPrinterState(QStringLiteral("K1"), cups.spooler), QString());

    // The next start knows only what the stop saved.
    spool::CupsSpooler next;
    next.setStallMs(2000);
    spool::setSpooler(&next);
    // Asked on a connection of its own while the ticket waits for its answer.
    spool::CupsSpooler probe;
    QList<spool::JobState> atTicket;
    answerTitle = QStringLiteral("總單號");
    beforeAnswer = [&] {
        for (const spool::JobInfo& job : probe.jobs(QStringLiteral("K1"), spool::WhichJobs::All))
            if (empty.contains(job.id)) atTicket << job.state;
    };
    test::restart(t);
    ASSERT_FALSE(beforeAnswer) << "the ticket printed";
    EXPECT_EQ(atTicket, QList<spool::JobState>(empty.size(), spool::JobState::Canceled));
    EXPECT_TRUE(cups.settle()) << "a job of the service is left in the server";
    EXPECT_EQ(cups.printed(QStringLiteral("K1"), QStringLiteral("總單號")), 1);
    EXPECT_EQ(t.world.markOf(rice), QStringLiteral("0001"));
    EXPECT_EQ(t.world.textLog().count(QStringLiteral("列印伺服器中斷時建立的空白列印工作已取消:K1(")), 1)
        << qPrintable(t.world.textLog());
    EXPECT_EQ(t.world.textLog().count(QStringLiteral("列印伺服器中斷時建立的列印工作不在伺服器上, 記錄已移除:K1(never made)")), 1)
        << qPrintable(t.world.textLog());
    t.w.reset();  // while its spooler lives
}

// A server that keeps its state for a while before it writes it (as a
// default cupsd does) is killed after it took a ticket's whole document,
// before its answer reached the service: it comes back with the job held
// as the Create-Job left it, with the document. A stop in between saves the
// cut job with its title and stage; the next start releases it (the ticket
// prints once more under its own number and job id) and makes no new job
// for the ticket; the strips follow, all once.
TEST_P(CupsOutage, ATicketACrashedServerHoldsWithItsDocumentIsReleasedAtTheNextStart) {
    KP_REQUIRE_CUPS();
    LoopWindow t(GetParam());
    CupsWorld cups(t, {QStringLiteral("K1")});
    ASSERT_TRUE(cups.started);
    cups.server.stop();
    ASSERT_TRUE(cups.server.setDirtyCleanInterval(2));
    ASSERT_TRUE(cups.server.start());
    const test::RoundPort r = test::roundPort(t, "EPSONTM", "Y");
    const std::vector<qint64> rows{t.world.item(kPid, kTime, r.port),
                                   t.world.item(kPid, kTime, r.port, QStringLiteral("湯"))};
    int ticketJob = 0;
    // The Create-Job's state is written; the document's never is.
    hooks::sendTitle = QStringLiteral("總單號");
    hooks::beforeSendDocument = [&] {
        ticketJob = hooks::documentJob;
        EXPECT_TRUE(cups.server.waitFor(cups.server.spoolFile("c", ticketJob)));
    };
    answerTitle = QStringLiteral("總單號");
    hooks::loseAnswer = true;
    beforeAnswer = [&] {
        EXPECT_TRUE(cups.server.waitFor(cups.server.spoolFile("d", ticketJob)));
        QThread::msleep(300);
        cups.server.kill();
    };
    t.open(true);
    t.start();
    hooks::sendTitle.clear();
    ASSERT_FALSE(beforeAnswer) << "the hook ran";
    for (const qint64 rno : rows) EXPECT_EQ(t.world.markOf(rno), QStringLiteral("<NULL>")) << rno;
    t.w.reset();  // the stop
    const QByteArray saved = test::readBytes(roundRecordsPath(t.world.programFolder));
    EXPECT_TRUE(saved.contains("\"stage\": \"sent\"")) << saved.toStdString();

    ASSERT_TRUE(cups.server.start());
    test::restart(t);
    t.runTicks(4);
    EXPECT_TRUE(cups.settle()) << "a job of the service is left in the server";
    int tickets = 0;
    for (const spool::JobInfo& job : cups.spooler.jobs(QStringLiteral("K1"), spool::WhichJobs::All))
        if (job.title.contains(QStringLiteral("總單號"))) ++tickets;
    EXPECT_EQ(tickets, 1) << "a new job for the ticket";
    EXPECT_EQ(cups.printed(QStringLiteral("K1"), QStringLiteral("菜條號")), 2);
    for (const qint64 rno : rows) EXPECT_EQ(t.world.markOf(rno), QStringLiteral("0001")) << rno;
    const QString log = t.world.textLog();
    EXPECT_EQ(log.count(QStringLiteral("不再重印:K1-%1(held, released)").arg(ticketJob)), 1) << qPrintable(log);
    EXPECT_FALSE(log.contains(QStringLiteral("已取消並重新列印"))) << qPrintable(log);
}

// A saved cut job whose id the server gives to a job that is not the
// service's (another user's with the service's title; the service's user's
// with another title) is left as it is, with one line, and its piece (here
// the round's ticket) prints again.
TEST_P(CupsOutage, ASavedCutJobThatIsNotTheServicesIsLeftAndItsTicketPrintsAgain) {
    KP_REQUIRE_CUPS();
    const struct {
        const char* name;
        const char* user;  // nullptr: the service's
        bool ownTitle;
    } cases[] = {{"another user's job with the service's title", "kp_other", true},
                 {"the service's user's job with another title", nullptr, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopWindow t(GetParam());
        CupsWorld cups(t, {QStringLiteral("K1")});
        ASSERT_TRUE(cups.started);
        const test::RoundPort r = test::roundPort(t, "EPSONTM", "Y");
        const std::vector<qint64> rows{t.world.item(kPid, kTime, r.port),
                                       t.world.item(kPid, kTime, r.port, QStringLiteral("湯"))};
        int cutJob = 0;
        QString title;
        hooks::sendTitle = QStringLiteral("總單號");
        hooks::beforeSendDocument = [&] {
            cutJob = hooks::documentJob;
            cups.server.kill();
        };
        t.open(true);
        t.start();
        hooks::sendTitle.clear();
        ASSERT_FALSE(hooks::beforeSendDocument) << "the hook ran";
        t.w.reset();  // the stop
        const QString file = roundRecordsPath(t.world.programFolder);
        QByteArray saved = test::readBytes(file);

        // The server comes back; the saved id now names a job held with a
        // document that is not the service's.
        ASSERT_TRUE(cups.server.start());
        for (const spool::JobInfo& job : cups.spooler.jobs(QStringLiteral("K1"), spool::WhichJobs::All))
            if (job.id == cutJob) title = job.title;
        ASSERT_FALSE(title.isEmpty());
        ASSERT_TRUE(cups.server.run(QStringLiteral("cancel"), {QString::number(cutJob)}));
        QTemporaryDir dir;
        const QString document = dir.filePath(QStringLiteral("doc"));
        test::writeBytes(document, "other");
        QStringList lp{QStringLiteral("-d"), QStringLiteral("K1"), QStringLiteral("-H"), QStringLiteral("indefinite"),
                       QStringLiteral("-t"), c.ownTitle ? title : QStringLiteral("其他單"), document};
        if (c.user) lp << QStringLiteral("-U") << QLatin1String(c.user);
        ASSERT_TRUE(cups.server.run(QStringLiteral("lp"), lp));
        const int other = cups.spooler.jobs(QStringLiteral("K1"), spool::WhichJobs::All).back().id;
        saved.replace(QByteArray("\"id\": \"") + QByteArray::number(cutJob) + '"',
                      QByteArray("\"id\": \"") + QByteArray::number(other) + '"');
        test::writeBytes(file, saved);

        test::restart(t);
        t.runTicks(4);
        EXPECT_EQ(cups.printedWhenDone(QStringLiteral("K1"), QStringLiteral("總單號"), 1), 1) << "the ticket printed again";
        // Under the next number: the cut one never printed.
        for (const qint64 rno : rows) EXPECT_EQ(t.world.markOf(rno), QStringLiteral("0002")) << rno;
        const QList<spool::JobInfo> jobs = cups.spooler.jobs(QStringLiteral("K1"), spool::WhichJobs::All);
        const auto it = std::find_if(jobs.begin(), jobs.end(), [&](const spool::JobInfo& j) { return j.id == other; });
        ASSERT_NE(it, jobs.end());
        EXPECT_EQ(it->state, spool::JobState::Held) << "left as it was";
        const QString log = t.world.textLog();
        EXPECT_EQ(log.count(QStringLiteral("不屬於本服務, 保留不動並重新列印:K1-%1(").arg(other)), 1) << qPrintable(log);
        ASSERT_TRUE(cups.server.run(QStringLiteral("cancel"), {QString::number(other)}));
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, CupsOutage, ::testing::ValuesIn(test::allDbKinds()), test::dbKindName);

}  // namespace
}  // namespace kp::service
