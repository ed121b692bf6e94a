// The spooler on a print server that stops and starts again: a private
// cupsd of the test's own, never the shared one of scripts/test.

#include "platform/core/error.h"
#include "platform/os/stopsignals.h"
#include "platform/spool/cupsspooler.h"
#include "platform/spool/cupshooks.h"
#include "platform/spool/cupstest.h"
#include "platform/spool/privatecupsd.h"
#include "support/testenv.h"

#include <csignal>
#include <cups/cups.h>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <unistd.h>
#include <gtest/gtest.h>
#include <thread>
#include <utility>

using namespace kp::spool;
namespace cups = kp::test::cups;

namespace {

using kp::test::cups::hooks::afterCreateJobUnanswered;
using kp::test::cups::hooks::afterDocumentData;
using kp::test::cups::hooks::beforeDocumentData;
using kp::test::cups::hooks::beforeSendDocument;
namespace hooks = kp::test::cups::hooks;

const QString kQueue = QStringLiteral("kp_down");

}  // namespace

namespace {

// Every question a job asks, put to a stopped server: each gives no printer
// and no job, and says the server is lost, not that the queue is missing.
TEST(CupsSpoolerServerLost, AStoppedServerIsLostNotAMissingQueueUntilItAnswersAgain) {
    KP_REQUIRE_CUPS();
    cups::PrivateCupsd server;
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(server.addQueue(kQueue));
    CupsSpooler sp;
    ASSERT_TRUE(sp.isInstalled(kQueue));
    EXPECT_FALSE(sp.serverLost());

    // A queue the answering server does not have is missing, as ever.
    EXPECT_FALSE(sp.printerInfo(QStringLiteral("kp_nosuch")));
    EXPECT_EQ(sp.lastErrorCode(), kIppNotFound);
    EXPECT_THROW(sp.submitRaw(QStringLiteral("kp_nosuch"), "x", "x"), kp::Error);
    EXPECT_FALSE(sp.serverLost());
    EXPECT_EQ(sp.serverLostMessage(), QString());

    server.stop();
    const struct {
        const char* ask;
        std::function<bool()> noAnswer;
    } asks[] = {
        {"printers", [&] { return sp.printers().isEmpty(); }},
        {"printerInfo", [&] { return !sp.printerInfo(kQueue); }},
        {"isInstalled", [&] { return !sp.isInstalled(kQueue); }},
        {"jobs", [&] { return sp.jobs(kQueue, WhichJobs::All).isEmpty(); }},
        {"defaultPrinter", [&] { return sp.defaultPrinter().isEmpty(); }},
        {"submitRaw", [&] {
             try {
                 sp.submitRaw(kQueue, QStringLiteral("lost"), "1");
             } catch (const kp::Error&) {
                 return true;
             }
             return false;
         }},
        {"an unknown queue", [&] { return !sp.printerInfo(QStringLiteral("kp_nosuch")); }},
    };
    for (const auto& a : asks) {
        SCOPED_TRACE(a.ask);
        EXPECT_TRUE(a.noAnswer());
        EXPECT_TRUE(sp.serverLost());
        EXPECT_FALSE(sp.serverLostMessage().isEmpty());
        EXPECT_GE(sp.lastErrorCode(), kIppFirstError);
    }
    EXPECT_FALSE(sp.serverAnswers());

    ASSERT_TRUE(server.start());
    EXPECT_TRUE(sp.serverLost()) << "nothing was asked yet";
    // An answer, even "not found", ends it.
    EXPECT_FALSE(sp.printerInfo(QStringLiteral("kp_nosuch")));
    EXPECT_FALSE(sp.serverLost());
    EXPECT_EQ(sp.serverLostMessage(), QString());

    const int id = sp.submitRaw(kQueue, QStringLiteral("back"), "\x1b@back");
    EXPECT_EQ(cups::waitForJob(sp, kQueue, id), JobState::Completed);
    EXPECT_EQ(kp::test::readBytes(server.output(kQueue)), QByteArray("\x1b@back"));
}

// A scan keeps no list the server did not give: once the server answers
// the probe again, the next ask in the same scan asks it, and a job prints.
TEST(CupsSpoolerServerLost, AScanAsksAgainAfterAListThatGotNoAnswer) {
    KP_REQUIRE_CUPS();
    cups::PrivateCupsd server;
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(server.addQueue(kQueue));
    server.stop();
    CupsSpooler sp;
    const ScanScope scan(sp);
    EXPECT_FALSE(sp.isInstalled(kQueue));
    EXPECT_TRUE(sp.serverLost());
    EXPECT_THROW(sp.submitRaw(kQueue, QStringLiteral("lost"), "1"), kp::Error);

    ASSERT_TRUE(server.start());
    EXPECT_TRUE(sp.serverAnswers());
    EXPECT_FALSE(sp.serverLost());
    EXPECT_TRUE(sp.isInstalled(kQueue));
    const int id = sp.submitRaw(kQueue, QStringLiteral("back"), "2");
    EXPECT_EQ(cups::waitForJob(sp, kQueue, id), JobState::Completed);
    EXPECT_EQ(kp::test::readBytes(server.output(kQueue)), QByteArray("2"));
}

// The server stops after Create-Job, before Send-Document: the document is
// not on paper (the submit throws) and the server is lost, not the queue.
// The job it created is left without a document; it never prints.
TEST(CupsSpoolerServerLost, AServerGoneBetweenCreateJobAndSendDocumentIsLost) {
    KP_REQUIRE_CUPS();
    cups::PrivateCupsd server;
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(server.addQueue(kQueue));
    CupsSpooler sp;
    const ScanScope scan(sp);
    ASSERT_TRUE(sp.isInstalled(kQueue));
    beforeSendDocument = [&] { server.stop(); };
    EXPECT_THROW(sp.submitRaw(kQueue, QStringLiteral("cut"), "cut"), kp::Error);
    EXPECT_FALSE(beforeSendDocument) << "the hook ran";
    EXPECT_TRUE(sp.serverLost());
    EXPECT_FALSE(sp.serverLostMessage().isEmpty());

    ASSERT_TRUE(server.start());
    const int id = sp.submitRaw(kQueue, QStringLiteral("next"), "next");
    EXPECT_EQ(cups::waitForJob(sp, kQueue, id), JobState::Completed);
    EXPECT_EQ(kp::test::readBytes(server.output(kQueue)), QByteArray("next"));
}

// The server takes the whole document and never answers it: paused before
// the data goes out, killed while the spooler waits for the answer. libcups'
// last status is then still the Create-Job's "successful-ok"; a document
// without an answer is not on paper all the same: the submit fails and the
// server is lost.
TEST(CupsSpoolerServerLost, ADocumentTheServerNeverAnsweredIsNotOnPaper) {
    KP_REQUIRE_CUPS();
    cups::PrivateCupsd server;
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(server.addQueue(kQueue));
    CupsSpooler sp;
    const ScanScope scan(sp);
    ASSERT_TRUE(sp.isInstalled(kQueue));
    beforeDocumentData = [&] { server.signal(SIGSTOP); };
    // The kill comes once the spooler waits for the answer.
    std::thread killer;
    afterDocumentData = [&] { killer = std::thread([&] { QThread::msleep(300); server.signal(SIGKILL); }); };
    EXPECT_THROW(sp.submitRaw(kQueue, QStringLiteral("unanswered"), QByteArray(100000, 'u')), kp::Error);
    if (killer.joinable()) killer.join();
    server.kill();
    EXPECT_FALSE(afterDocumentData) << "the hook ran";
    EXPECT_TRUE(sp.serverLost());
    EXPECT_FALSE(sp.serverLostMessage().isEmpty());

    ASSERT_TRUE(server.start());
    EXPECT_TRUE(sp.serverAnswers());
    const int id = sp.submitRaw(kQueue, QStringLiteral("next"), "next");
    EXPECT_EQ(cups::waitForJob(sp, kQueue, id), JobState::Completed);
}

// A job made as another program makes one: `user`'s, named `title`, without
// a document.
int emptyJob(const QString& queue, const QString& title, const char* user) {
    const std::string service = cupsUser();
    cupsSetUser(user);
    const int id = cupsCreateJob(CUPS_HTTP_DEFAULT, queue.toUtf8().constData(), title.toUtf8().constData(), 0, nullptr);
    cupsSetUser(service.c_str());
    return id;
}

// The server makes the job and stops before its answer: the spooler never
// learns the job's id, so the job would wait in the queue without its
// document. It is remembered by its queue and name (the title cut to the
// 255 bytes a name holds); once the server answers again the service's own
// such job is cancelled. A job of that name without a document made by
// another user is left and named; one of the service's under another name is
// left; a record whose job is gone is dropped. The next job prints.
TEST(CupsSpoolerServerLost, OnlyTheServicesOwnEmptyJobOfAnUnansweredCreateJobIsCancelled) {
    KP_REQUIRE_CUPS();
    cups::PrivateCupsd server;
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(server.addQueue(kQueue));
    const QString title = QStringLiteral("made, never answered ") + QString(100, u'菜');
    const QString name = title.left(21 + 78);  // 255 bytes of UTF-8
    const int others = emptyJob(kQueue, name, "kp_other");
    const int renamed = emptyJob(kQueue, QStringLiteral("another title"), cupsUser());
    ASSERT_GT(others, 0);
    ASSERT_GT(renamed, 0);
    CupsSpooler sp;
    sp.setStallMs(1000);
    ASSERT_TRUE(sp.isInstalled(kQueue));
    cups::Watchdog limit(server, 20000);
    afterCreateJobUnanswered = [&] { server.signal(SIGSTOP); };
    EXPECT_THROW(sp.submitRaw(kQueue, title, "x"), kp::Error);
    EXPECT_FALSE(limit.finish()) << "still waiting at the test's limit";
    EXPECT_TRUE(sp.serverLost());
    ASSERT_EQ(sp.unansweredCreates(), (QList<UnansweredCreate>{UnansweredCreate{kQueue, name}}));
    QStringList left;
    EXPECT_EQ(sp.settleUnansweredCreate(sp.unansweredCreates().front(), left), CreateFate::Unanswered);
    EXPECT_EQ(sp.unansweredCreates().size(), 1);

    server.signal(SIGCONT);
    QThread::msleep(500);  // the server has taken the rest of the cut exchange
    EXPECT_EQ(sp.settleUnansweredCreate(sp.unansweredCreates().front(), left), CreateFate::Cancelled);
    ASSERT_EQ(left.size(), 1) << left.join(u'|').toStdString();
    EXPECT_TRUE(left.front().startsWith(kQueue + u'-' + QString::number(others) + u'(')) << left.front().toStdString();
    EXPECT_TRUE(sp.unansweredCreates().isEmpty());
    QList<int> waiting;
    for (const JobInfo& job : sp.jobs(kQueue, WhichJobs::Active)) waiting << job.id;
    EXPECT_EQ(waiting, (QList<int>{others, renamed}));

    EXPECT_EQ(sp.settleUnansweredCreate({kQueue, QStringLiteral("never made")}, left), CreateFate::Gone);
    EXPECT_TRUE(left.isEmpty());
    const int id = sp.submitRaw(kQueue, QStringLiteral("next"), "next");
    EXPECT_EQ(cups::waitForJob(sp, kQueue, id), JobState::Completed);
    EXPECT_EQ(kp::test::readBytes(server.output(kQueue)), QByteArray("next"));
}

// A server killed where it listened leaves its socket file behind: the
// reason is the refused connection, not what libcups' clean-up left in
// errno.
TEST(CupsSpoolerServerLost, AKilledServersReasonIsTheRefusedConnection) {
    KP_REQUIRE_CUPS();
    cups::PrivateCupsd server;
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(server.addQueue(kQueue));
    CupsSpooler sp;
    ASSERT_TRUE(sp.isInstalled(kQueue));
    server.kill();
    EXPECT_FALSE(sp.serverAnswers());
    EXPECT_TRUE(sp.serverLostMessage().startsWith(QStringLiteral("connection refused"))) << sp.serverLostMessage().toStdString();
    EXPECT_FALSE(sp.serverLostMessage().contains(QStringLiteral("Bad file descriptor"))) << sp.serverLostMessage().toStdString();
}

// A server that takes connections and answers nothing (paused, as a hung
// cupsd) is lost once nothing moved for the stall time, at a queue look-up
// as inside a Send-Document, with a reason that says what happened; when it
// answers again, the next job prints.
TEST(CupsSpoolerServerLost, AHungServerIsLostWithinTheStallTime) {
    KP_REQUIRE_CUPS();
    const struct {
        const char* name;
        bool inDocument;
    } cases[] = {{"a queue look-up", false}, {"a Send-Document", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cups::PrivateCupsd server;
        ASSERT_TRUE(server.start());
        ASSERT_TRUE(server.addQueue(kQueue));
        CupsSpooler sp;
        sp.setStallMs(2000);
        ASSERT_TRUE(sp.isInstalled(kQueue));
        QElapsedTimer took;
        took.start();
        cups::Watchdog limit(server, 20000);
        if (c.inDocument) {
            beforeDocumentData = [&] { server.signal(SIGSTOP); };
            try {
                sp.submitRaw(kQueue, QStringLiteral("hung"), "hung");
                ADD_FAILURE() << "a document without an answer was taken as on paper";
            } catch (const kp::Error& e) {
                EXPECT_TRUE(e.description().contains(QStringLiteral("no answer in 2 s"))) << e.description().toStdString();
                EXPECT_FALSE(e.description().contains(QStringLiteral("Success"))) << e.description().toStdString();
            }
        } else {
            server.signal(SIGSTOP);
            EXPECT_FALSE(sp.printerInfo(kQueue));
        }
        EXPECT_FALSE(limit.finish()) << "still waiting at the test's limit";
        EXPECT_LT(took.elapsed(), 8000);
        EXPECT_TRUE(sp.serverLost());
        EXPECT_EQ(sp.serverLostMessage(), QStringLiteral("no answer in 2 s"));

        server.signal(SIGCONT);
        EXPECT_TRUE(sp.serverAnswers());
        const int id = sp.submitRaw(kQueue, QStringLiteral("next"), "next");
        EXPECT_EQ(cups::waitForJob(sp, kQueue, id), JobState::Completed);
    }
}

// A stop requested while the server hangs ends the wait within the stop's
// grace, however long the stall time.
TEST(CupsSpoolerServerLost, AStopEndsTheWaitForAHungServer) {
    KP_REQUIRE_CUPS();
    cups::PrivateCupsd server;
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(server.addQueue(kQueue));
    CupsSpooler sp;
    sp.setStallMs(60000);
    ASSERT_TRUE(sp.isInstalled(kQueue));
    kp::os::onStopSignal([] {});
    server.signal(SIGSTOP);
    QElapsedTimer took;
    took.start();
    cups::Watchdog limit(server, 20000);
    std::thread stop([] {
        QThread::msleep(500);
        ::kill(::getpid(), SIGTERM);
    });
    EXPECT_THROW(sp.submitRaw(kQueue, QStringLiteral("stopped"), "stopped"), kp::Error);
    stop.join();
    EXPECT_FALSE(limit.finish()) << "still waiting at the test's limit";
    EXPECT_LT(took.elapsed(), kp::os::kStopGraceMs);
    EXPECT_TRUE(kp::os::stopRequested());
    EXPECT_TRUE(sp.serverLost());
    EXPECT_TRUE(sp.serverLostMessage().contains(QStringLiteral("stop"))) << sp.serverLostMessage().toStdString();
    kp::os::onStopSignal({});
    server.signal(SIGCONT);
}

// Jobs whose exchange an outage cut are asked about once the server answers
// again: one it holds with its document is on paper and kept (it prints
// once), one an operator holds with it is left held and on paper; one
// without its document is cancelled, so it never prints late. Until the
// server answers, a job stays cut.
TEST(CupsSpoolerServerLost, ACutJobIsKeptWhenTheServerHoldsItsDocumentAndCancelledOtherwise) {
    KP_REQUIRE_CUPS();
    const struct {
        const char* name;
        bool documentSent;  // else the server stops between Create-Job and Send-Document
        bool held;          // an operator holds the job afterwards (lp -H indefinite)
        CutJobFate fate;
        const char* seen;
        JobState after;
    } cases[] = {
        {"held without its document (its Create-Job's hold)", false, false, CutJobFate::Cancelled, "held", JobState::Canceled},
        {"held by an operator with its document", true, true, CutJobFate::OnPaper, "held until indefinite, left", JobState::Held},
        {"queued with its document", true, false, CutJobFate::OnPaper, "queued with its document", JobState::Completed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cups::PrivateCupsd server;
        ASSERT_TRUE(server.start());
        ASSERT_TRUE(server.addQueue(kQueue));
        // The queue keeps its jobs until the end of the test.
        ASSERT_TRUE(server.run(QStringLiteral("cupsdisable"), {kQueue}));
        CupsSpooler sp;
        sp.setStallMs(1000);
        if (c.documentSent) {
            // The whole document goes out; the server hangs before its answer.
            afterDocumentData = [&] { server.signal(SIGSTOP); };
        } else {
            beforeSendDocument = [&] { server.stop(); };
        }
        EXPECT_THROW(sp.submitRaw(kQueue, QStringLiteral("cut"), "cut"), kp::Error);
        ASSERT_EQ(sp.cutJobs().size(), 1);
        const CutJob job = sp.cutJobs().front();
        EXPECT_EQ(job.printer, kQueue);
        EXPECT_EQ(job.title, QStringLiteral("cut"));
        EXPECT_EQ(job.stage, c.documentSent ? CutStage::DocumentSent : CutStage::BeforeDocument);
        QString seen;
        EXPECT_EQ(sp.settleCutJob(job, seen), CutJobFate::Unanswered) << "the server is still away";
        EXPECT_EQ(sp.cutJobs().size(), 1);

        if (c.documentSent) {
            server.signal(SIGCONT);
        } else {
            ASSERT_TRUE(server.start());
        }
        // The server has taken the rest of the cut exchange.
        QThread::msleep(500);
        if (c.held) {
            ASSERT_TRUE(server.run(QStringLiteral("lp"), {QStringLiteral("-i"), QString::number(job.id), QStringLiteral("-H"),
                                                          QStringLiteral("indefinite")}));
        }
        EXPECT_EQ(sp.settleCutJob(job, seen), c.fate) << seen.toStdString();
        EXPECT_EQ(seen, QLatin1String(c.seen));
        EXPECT_TRUE(sp.cutJobs().isEmpty());
        ASSERT_TRUE(server.run(QStringLiteral("cupsenable"), {kQueue}));
        if (c.after == JobState::Held) {
            QThread::msleep(500);
            const QList<JobInfo> jobs = sp.jobs(kQueue, WhichJobs::All);
            ASSERT_EQ(jobs.size(), 1);
            EXPECT_EQ(jobs.front().state, JobState::Held);
            EXPECT_EQ(kp::test::readBytes(server.output(kQueue)), QByteArray());
            continue;
        }
        EXPECT_EQ(cups::waitForJob(sp, kQueue, job.id), c.after);
        EXPECT_EQ(kp::test::readBytes(server.output(kQueue)), c.fate == CutJobFate::OnPaper ? QByteArray("cut") : QByteArray());
    }
}

// A server that keeps its state for a while before it writes it (as a
// default cupsd does) and dies after it took and printed a whole document,
// before its answer reached the spooler, comes back with the job held as
// its Create-Job left it ("no-hold"), with the document. The job is
// released, never cancelled: it prints once more under its own id, and no
// other job is made. Released by someone else just before, the release is
// refused as not possible: the job is asked about again and is on paper. A
// release the server never answered is tried again once it answers.
TEST(CupsSpoolerServerLost, AJobACrashedServerHoldsWithTheWholeDocumentIsReleased) {
    KP_REQUIRE_CUPS();
    enum class AtRelease { Nothing, ReleasedMeanwhile, ServerGone };
    const struct {
        const char* name;
        AtRelease at;
        const char* seen;
    } cases[] = {{"released", AtRelease::Nothing, "held, released"},
                 {"released meanwhile", AtRelease::ReleasedMeanwhile, "queued with its document"},
                 {"the server gone at the release", AtRelease::ServerGone, "held, released"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cups::PrivateCupsd server;
        ASSERT_TRUE(server.start());
        ASSERT_TRUE(server.addQueue(kQueue));
        server.stop();
        ASSERT_TRUE(server.setDirtyCleanInterval(2));
        ASSERT_TRUE(server.start());
        CupsSpooler sp;
        sp.setStallMs(2000);
        // The Create-Job's state is written; the document's never is.
        beforeSendDocument = [&] { EXPECT_TRUE(server.waitFor(server.spoolFile("c", hooks::documentJob))); };
        hooks::answerTitle = QStringLiteral("crash");
        hooks::loseAnswer = true;
        hooks::beforeAnswer = [&] {
            QDeadlineTimer printed(15000);
            while (kp::test::readBytes(server.output(kQueue)) != "crash" && !printed.hasExpired()) QThread::msleep(20);
            server.kill();
        };
        EXPECT_THROW(sp.submitRaw(kQueue, QStringLiteral("crash"), "crash"), kp::Error);
        ASSERT_FALSE(hooks::beforeAnswer) << "the hook ran";
        ASSERT_EQ(sp.cutJobs().size(), 1);
        const CutJob job = sp.cutJobs().front();
        EXPECT_EQ(job.stage, CutStage::DocumentSent);
        ASSERT_TRUE(QFile::remove(server.output(kQueue)));

        ASSERT_TRUE(server.start());
        ASSERT_TRUE(server.run(QStringLiteral("cupsdisable"), {kQueue}));
        const QList<JobInfo> before = sp.jobs(kQueue, WhichJobs::All);
        ASSERT_EQ(before.size(), 1);
        EXPECT_EQ(before.front().state, JobState::Held) << "the crash state";
        QString seen;
        if (c.at == AtRelease::ReleasedMeanwhile) {
            hooks::beforeRelease = [&] {
                EXPECT_TRUE(server.run(QStringLiteral("lp"), {QStringLiteral("-i"), QString::number(job.id), QStringLiteral("-H"),
                                                              QStringLiteral("resume")}));
            };
        } else if (c.at == AtRelease::ServerGone) {
            hooks::beforeRelease = [&] { server.kill(); };
            EXPECT_EQ(sp.settleCutJob(job, seen), CutJobFate::Unanswered) << seen.toStdString();
            EXPECT_EQ(sp.cutJobs().size(), 1);
            ASSERT_TRUE(server.start());
        }
        EXPECT_EQ(sp.settleCutJob(job, seen), CutJobFate::OnPaper) << seen.toStdString();
        EXPECT_EQ(seen, QLatin1String(c.seen));
        EXPECT_FALSE(hooks::beforeRelease) << "a Release-Job went out";
        ASSERT_TRUE(server.run(QStringLiteral("cupsenable"), {kQueue}));
        EXPECT_EQ(cups::waitForJob(sp, kQueue, job.id), JobState::Completed);
        EXPECT_EQ(kp::test::readBytes(server.output(kQueue)), QByteArray("crash"));
        EXPECT_EQ(sp.jobs(kQueue, WhichJobs::All).size(), 1) << "a new job for the piece";
    }
}

// A job cut before its Send-Document that the restarted server reports with
// a document (a stale file left under its id, as a server that crashed
// twice can give a lost job's id again) is cancelled: the stale document
// never prints, the piece prints again.
TEST(CupsSpoolerServerLost, AJobCutBeforeItsDocumentThatTheServerReportsWithOneIsCancelled) {
    KP_REQUIRE_CUPS();
    cups::PrivateCupsd server;
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(server.addQueue(kQueue));
    CupsSpooler sp;
    sp.setStallMs(2000);
    beforeSendDocument = [&] { server.kill(); };
    EXPECT_THROW(sp.submitRaw(kQueue, QStringLiteral("cut early"), "new"), kp::Error);
    ASSERT_EQ(sp.cutJobs().size(), 1);
    const CutJob job = sp.cutJobs().front();
    EXPECT_EQ(job.stage, CutStage::BeforeDocument);
    const QString stale = server.spoolFile("d", job.id);
    kp::test::writeBytes(stale, "stale");
    ASSERT_EQ(::chown(stale.toUtf8().constData(), ::getuid(), server.spoolGroup()), 0);
    QFile::setPermissions(stale, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);

    ASSERT_TRUE(server.start());
    const QList<JobInfo> before = sp.jobs(kQueue, WhichJobs::All);
    ASSERT_EQ(before.size(), 1);
    EXPECT_EQ(before.front().state, JobState::Held);
    QString seen;
    EXPECT_EQ(sp.settleCutJob(job, seen), CutJobFate::Cancelled) << seen.toStdString();
    EXPECT_EQ(seen, QStringLiteral("held with a stale document"));
    EXPECT_EQ(cups::waitForJob(sp, kQueue, job.id), JobState::Canceled);
    QThread::msleep(300);
    EXPECT_EQ(kp::test::readBytes(server.output(kQueue)), QByteArray());
}

// Job ids are the server's: a cut job is the service's own only in its
// queue, with its title and the service's user. Any other job named as cut
// is left as it is, whatever the stage; a job saved without its title is
// known by queue and user.
TEST(CupsSpoolerServerLost, OnlyTheServicesOwnJobIsTouched) {
    KP_REQUIRE_CUPS();
    const struct {
        const char* name;
        const char* user;      // nullptr: the service's
        const char* jobTitle;  // what the job is called
        const char* cutTitle;  // what the service named it; "" saved without
        CutStage stage;
        CutJobFate fate;
    } cases[] = {
        {"another user's job with the service's title", "kp_other", "總單號:0028", "總單號:0028", CutStage::DocumentSent,
         CutJobFate::NotOurs},
        {"another user's job, stage before its document", "kp_other", "總單號:0028", "總單號:0028", CutStage::BeforeDocument,
         CutJobFate::NotOurs},
        {"the service's user's job with another title", nullptr, "菜條號: 0001", "總單號:0028", CutStage::BeforeDocument,
         CutJobFate::NotOurs},
        {"another user's job saved without a title", "kp_other", "總單號:0028", "", CutStage::Unknown, CutJobFate::NotOurs},
        {"the service's user's job saved without a title", nullptr, "菜條號: 0001", "", CutStage::Unknown, CutJobFate::OnPaper},
    };
    cups::PrivateCupsd server;
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(server.addQueue(kQueue));
    ASSERT_TRUE(server.run(QStringLiteral("cupsdisable"), {kQueue}));
    QTemporaryDir dir;
    const QString document = dir.filePath(QStringLiteral("doc"));
    kp::test::writeBytes(document, "doc");
    CupsSpooler sp;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int id = 0;
        if (c.user) {
            const int last = sp.jobs(kQueue, WhichJobs::All).isEmpty() ? 0 : sp.jobs(kQueue, WhichJobs::All).back().id;
            ASSERT_TRUE(server.run(QStringLiteral("lp"), {QStringLiteral("-d"), kQueue, QStringLiteral("-U"), QLatin1String(c.user),
                                                          QStringLiteral("-t"), QString::fromUtf8(c.jobTitle), document}));
            id = sp.jobs(kQueue, WhichJobs::All).back().id;
            ASSERT_GT(id, last);
        } else {
            id = sp.submitRaw(kQueue, QString::fromUtf8(c.jobTitle), "doc");
        }
        const CutJob job{kQueue, id, QString::fromUtf8(c.cutTitle), c.stage};
        sp.keepCutJobs({job});
        QString seen;
        EXPECT_EQ(sp.settleCutJob(job, seen), c.fate) << seen.toStdString();
        if (c.fate == CutJobFate::NotOurs) {
            EXPECT_TRUE(seen.contains(QStringLiteral("not the service's"))) << seen.toStdString();
            EXPECT_TRUE(seen.contains(c.user ? QLatin1String(c.user) : QLatin1String(cupsUser()))) << seen.toStdString();
        }
        EXPECT_TRUE(sp.cutJobs().isEmpty());
        const QList<JobInfo> jobs = sp.jobs(kQueue, WhichJobs::All);
        const auto it = std::find_if(jobs.begin(), jobs.end(), [&](const JobInfo& j) { return j.id == id; });
        ASSERT_NE(it, jobs.end());
        EXPECT_EQ(it->state, JobState::Pending) << "left as it was";
    }
}

// The server stops between two jobs of a scan: the next job's Create-Job
// goes out on the connection libcups kept, which breaks under it inside
// libcups (no server answers it at all). That is a lost server too, not a
// refused job.
TEST(CupsSpoolerServerLost, AServerGoneUnderAKeptConnectionIsLost) {
    KP_REQUIRE_CUPS();
    cups::PrivateCupsd server;
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(server.addQueue(kQueue));
    CupsSpooler sp;
    const ScanScope scan(sp);
    const int first = sp.submitRaw(kQueue, QStringLiteral("first"), "first");
    EXPECT_GT(first, 0);
    server.stop();
    EXPECT_THROW(sp.submitRaw(kQueue, QStringLiteral("second"), "second"), kp::Error);
    EXPECT_TRUE(sp.serverLost());
    EXPECT_FALSE(sp.serverLostMessage().isEmpty());

    ASSERT_TRUE(server.start());
    EXPECT_TRUE(sp.serverAnswers());
    const int id = sp.submitRaw(kQueue, QStringLiteral("next"), "next");
    EXPECT_EQ(cups::waitForJob(sp, kQueue, id), JobState::Completed);
}

}  // namespace

namespace {

// A server set up to write its job state late (every 2 s), with the
// spooler watching the jobs it accepted in a list of the test's own.
struct LateWritingServer {
    LateWritingServer() {
        started = server.start() && server.addQueue(kQueue);
        server.stop();
        started = started && server.setDirtyCleanInterval(2) && server.start();
        sp.setStallMs(2000);
        QStringList lines;
        sp.setWatchFile(dir.filePath(QStringLiteral("WATCHED.json")), lines);
    }
    // Settles until the spooler watches nothing more; the text log's lines.
    QStringList settleAll() {
        QStringList all, lines;
        QDeadlineTimer deadline(30000);
        while (sp.watching() && !deadline.hasExpired()) {
            EXPECT_TRUE(sp.settleWatchedJobs(lines));
            all << lines;
            QThread::msleep(100);
        }
        return all;
    }
    cups::PrivateCupsd server;
    QTemporaryDir dir;
    CupsSpooler sp;
    bool started = false;
};

// The server crashed after it wrote a job's Create-Job and before it wrote
// that the document came: it brings the job back held with the document
// the spooler sent. A hold nobody asked for: released, printed once, under
// its own job id.
TEST(CupsSpoolerWatch, AJobBroughtBackHeldWithItsDocumentIsReleasedAndPrintsOnce) {
    KP_REQUIRE_CUPS();
    LateWritingServer s;
    ASSERT_TRUE(s.started);
    s.sp.setSavedAfterMs(5000);
    ASSERT_TRUE(s.server.run(QStringLiteral("cupsdisable"), {kQueue}));
    beforeSendDocument = [&] { EXPECT_TRUE(s.server.waitFor(s.server.spoolFile("c", hooks::documentJob))); };
    const int id = s.sp.submitRaw(kQueue, QStringLiteral("held"), "held");
    ASSERT_FALSE(beforeSendDocument) << "the hook ran";
    s.server.kill();
    ASSERT_TRUE(s.server.start());
    ASSERT_TRUE(s.server.run(QStringLiteral("cupsdisable"), {kQueue}));
    const QList<JobInfo> back = s.sp.jobs(kQueue, WhichJobs::All);
    ASSERT_EQ(back.size(), 1);
    ASSERT_EQ(back.front().state, JobState::Held) << "the crash state";
    QStringList lines;
    ASSERT_TRUE(s.sp.settleWatchedJobs(lines));
    EXPECT_EQ(lines.size(), 1) << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines.join(u'|').contains(QStringLiteral("已放行"))) << lines.join(u'|').toStdString();
    ASSERT_TRUE(s.server.run(QStringLiteral("cupsenable"), {kQueue}));
    EXPECT_EQ(cups::waitForJob(s.sp, kQueue, id), JobState::Completed);
    s.settleAll();
    EXPECT_EQ(kp::test::readBytes(s.server.output(kQueue)), QByteArray("held"));
    EXPECT_EQ(s.sp.jobs(kQueue, WhichJobs::All).size(), 1) << "a new job for the piece";
}

// The empty job of an unanswered Create-Job, cancelled by the spooler, comes
// back held after a crash before the server wrote the cancel: cancelled
// again, and no job of the service is left waiting.
TEST(CupsSpoolerWatch, ACancelALostStateUndidIsDoneAgain) {
    KP_REQUIRE_CUPS();
    LateWritingServer s;
    ASSERT_TRUE(s.started);
    s.sp.setSavedAfterMs(60000);
    ASSERT_TRUE(s.sp.isInstalled(kQueue));
    afterCreateJobUnanswered = [&] { s.server.signal(SIGSTOP); };
    {
        cups::Watchdog limit(s.server, 20000);
        EXPECT_THROW(s.sp.submitRaw(kQueue, QStringLiteral("empty"), "x"), kp::Error);
        EXPECT_FALSE(limit.finish());
    }
    s.server.signal(SIGCONT);
    QThread::msleep(2500);  // the empty job is written, held
    QStringList left;
    ASSERT_EQ(s.sp.settleUnansweredCreate(s.sp.unansweredCreates().front(), left), CreateFate::Cancelled);
    s.server.kill();  // before it wrote the cancel
    ASSERT_TRUE(s.server.start());
    QList<JobState> back;
    for (const JobInfo& job : s.sp.jobs(kQueue, WhichJobs::All)) back << job.state;
    ASSERT_EQ(back, QList<JobState>{JobState::Held}) << "the cancel undone";
    QStringList lines;
    ASSERT_TRUE(s.sp.settleWatchedJobs(lines));
    EXPECT_TRUE(lines.join(u'|').contains(QStringLiteral("已再次取消"))) << lines.join(u'|').toStdString();
    EXPECT_TRUE(s.sp.jobs(kQueue, WhichJobs::Active).isEmpty());
    EXPECT_TRUE(s.sp.watching()) << "watched until the cancel is surely written";
}

// A job the server lost and whose id it then gave to another user's job:
// the service's piece prints again under a new job, the other user's job is
// left as it is.
TEST(CupsSpoolerWatch, AJobWhoseIdAnotherUsersJobTookIsPrintedAgainAndTheOtherLeftAlone) {
    KP_REQUIRE_CUPS();
    LateWritingServer s;
    ASSERT_TRUE(s.started);
    ASSERT_TRUE(s.server.run(QStringLiteral("cupsdisable"), {kQueue}));
    const int id = s.sp.submitRaw(kQueue, QStringLiteral("mine"), "mine");
    s.server.kill();  // before it wrote the job
    ASSERT_TRUE(s.server.start());
    ASSERT_TRUE(s.server.run(QStringLiteral("cupsdisable"), {kQueue}));
    ASSERT_EQ(emptyJob(kQueue, QStringLiteral("theirs"), "kp_other"), id) << "the id given again";
    QStringList lines;
    ASSERT_TRUE(s.sp.settleWatchedJobs(lines));
    ASSERT_EQ(lines.size(), 1) << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines.front().contains(QStringLiteral("已重新列印"))) << lines.front().toStdString();
    QList<JobState> theirs, mine;
    for (const JobInfo& job : s.sp.jobs(kQueue, WhichJobs::All)) (job.id == id ? theirs : mine) << job.state;
    EXPECT_EQ(theirs, QList<JobState>{JobState::Held}) << "the other user's job untouched";
    EXPECT_EQ(mine, QList<JobState>{JobState::Pending}) << "the piece in a job of its own";
}

// A server that records every job of the service under another user name
// (a remote server mapping root to "remroot"; here the name the jobs are
// sent with) is set up so: one line, no job printed again.
TEST(CupsSpoolerWatch, AServerRecordingTheServicesJobsUnderAnotherUserPrintsNothingAgain) {
    KP_REQUIRE_CUPS();
    LateWritingServer s;
    ASSERT_TRUE(s.started);
    const std::string service = cupsUser();
    QList<int> ids;
    for (const char* title : {"first", "second"}) {
        cupsSetUser("kp_mapped");
        ids << s.sp.submitRaw(kQueue, QString::fromLatin1(title), title);
        cupsSetUser(service.c_str());
        for (const int id : ids) EXPECT_EQ(cups::waitForJob(s.sp, kQueue, id), JobState::Completed);
    }
    const QStringList lines = s.settleAll();
    EXPECT_EQ(lines.count(QStringLiteral("列印伺服器以其他使用者名稱記錄本服務的列印工作:kp_mapped(本服務:") +
                          QString::fromStdString(service) + u')'),
              1)
        << lines.join(u'|').toStdString();
    EXPECT_FALSE(lines.join(u'|').contains(QStringLiteral("重新列印"))) << lines.join(u'|').toStdString();
    EXPECT_EQ(s.sp.jobs(kQueue, WhichJobs::All).size(), 2) << "no job printed again";
}

}  // namespace
