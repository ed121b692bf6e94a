// A print server that crashes (or loses its power) after it accepted a
// round and before it wrote the round's jobs down, through the dispatcher
// with the real renderers and the CUPS spooler: a private cupsd set up as
// a restaurant's is (DirtyCleanInterval 30: job state written late) with a
// printer that takes 2 s a job.

#include "roundworld.h"

#include "platform/spool/cupsspooler.h"
#include "platform/spool/cupstest.h"
#include "platform/spool/privatecupsd.h"
#include "platform/spool/processspooler.h"
#include "service/roundrecords.h"
#include "support/testenv.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <gtest/gtest.h>

namespace kp::service {
namespace {

using test::DbKind;
using test::kPid;
using test::kTime;
using test::LoopWindow;
namespace cupsd = test::cups;

// The server, its slow queues and the CUPS spooler as the process spooler,
// for the test's life.
struct CrashWorld {
    CrashWorld(LoopWindow& t, const QStringList& queues, const QStringList& conf = {}) : t_(t) {
        started = server.start();
        for (const QString& q : queues) {
            started = started && server.run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), q, QStringLiteral("-E"),
                                                                        QStringLiteral("-v"), QStringLiteral("slowfile:") + prefix(q)});
            QDir().mkpath(t.printers->root() + u'/' + q);  // the Start check's list
        }
        // From the next start on, job state is written late, as on a server
        // Debian installs; `conf` adds its own lines.
        started = started && server.setDirtyCleanInterval(30) && addConf(conf);
        server.stop();
        started = started && server.start();
        use(spooler);
    }
    ~CrashWorld() {
        t_.w.reset();
        spool::setSpooler(t_.printers.get());
    }
    void use(spool::CupsSpooler& sp) {
        sp.setStallMs(2000);
        // A cancel is watched until written; no test here crashes the
        // server that long after one.
        sp.setSavedAfterMs(10000);
        spool::setSpooler(&sp);
    }
    bool addConf(const QStringList& lines) {
        QFile f(QFileInfo(server.output(QStringLiteral("x"))).absolutePath() + QStringLiteral("/../cupsd.conf"));
        return lines.isEmpty() || (f.open(QIODevice::Append) && f.write(lines.join(u'\n').toUtf8() + '\n') > 0);
    }
    QString prefix(const QString& queue) const {
        return QFileInfo(server.output(queue)).absolutePath() + u'/' + queue;
    }
    // The documents of order rounds the printer of `queue` printed (not
    // Start's test slip), as their contents.
    QList<QByteArray> printed(const QString& queue) const {
        QList<QByteArray> docs;
        const QDir out(QFileInfo(server.output(queue)).absolutePath());
        for (const QString& f : out.entryList({queue + QStringLiteral("-*")}, QDir::Files, QDir::Name)) {
            if (f.endsWith(QStringLiteral(".part")) || f.contains(QStringLiteral("測試"))) continue;
            QFile file(out.filePath(f));
            if (file.open(QIODevice::ReadOnly)) docs << file.readAll();
        }
        return docs;
    }
    // The documents of the jobs of order rounds the spooler watches, by
    // their digests.
    QSet<QByteArray> watchedDocuments() const {
        QSet<QByteArray> digests;
        for (const spool::WatchedJob& j : spooler.watchList().jobs())
            if (!j.title.contains(QStringLiteral("測試"))) digests.insert(j.digest);
        return digests;
    }
    static QSet<QByteArray> digests(const QList<QByteArray>& docs) {
        QSet<QByteArray> out;
        for (const QByteArray& d : docs) out.insert(QCryptographicHash::hash(d, QCryptographicHash::Sha256).toHex());
        return out;
    }
    static int distinct(const QList<QByteArray>& docs) { return static_cast<int>(digests(docs).size()); }
    // Ticks (in real time: the printer takes its time) until the service
    // watches no job and `queue` printed `expected` different documents.
    void runUntilSettled(LoopWindow& t, spool::CupsSpooler& sp, const QString& queue, int expected) {
        QDeadlineTimer deadline(90000);
        while (!deadline.hasExpired()) {
            t.runTicks(1);
            if (!sp.watching() && distinct(printed(queue)) >= expected) return;
            QThread::msleep(250);
        }
    }

    LoopWindow& t_;
    cupsd::PrivateCupsd server;
    spool::CupsSpooler spooler;
    bool started = false;
};

class CupsCrash : public ::testing::TestWithParam<DbKind> {
protected:
    void SetUp() override { KP_REQUIRE_DB_KIND(GetParam()); }
};

// A round of three dishes: its ticket and three strips, on a printer that
// takes 2 s a job.
constexpr int kRoundPieces = 4;

std::vector<qint64> roundOfThree(LoopWindow& t) {
    t.world.kitchenPort(QStringLiteral("K1"), QStringLiteral("EPSONTM"), QStringLiteral("K1"), QStringLiteral("Y"),
                        QStringLiteral("Y"));
    t.world.header(kPid);
    return {t.world.item(kPid, kTime, QStringLiteral("K1")), t.world.item(kPid, kTime, QStringLiteral("K1"), QStringLiteral("湯")),
            t.world.item(kPid, kTime, QStringLiteral("K1"), QStringLiteral("麵"))};
}

// The server is killed as soon as it accepted the round, alone or with the
// service (a power cut: nothing a stop writes, the next start reads what it
// watched from the disk). The server comes back without the jobs it had not
// written down and gives their ids again. Every piece prints, each once (but
// for the one the printer may have been printing), under the numbers it
// bears, no "補"; the marks stay as they were.
TEST_P(CupsCrash, AServerKilledAfterAcceptingARoundLosesNoneOfIt) {
    KP_REQUIRE_CUPS();
    for (const bool powerCut : {false, true}) {
        SCOPED_TRACE(powerCut ? "a power cut" : "the server killed");
        LoopWindow t(GetParam());
        CrashWorld cups(t, {QStringLiteral("K1"), QStringLiteral("K2")});
        ASSERT_TRUE(cups.started);
        std::vector<qint64> rows = roundOfThree(t);
        // A port that prints its ticket twice: the copy is a piece of its own.
        t.world.kitchenPort(QStringLiteral("K2"), QStringLiteral("EPSON2C"), QStringLiteral("K2"));
        rows.push_back(t.world.item(kPid, kTime, QStringLiteral("K2"), QStringLiteral("沙拉")));
        t.open(true);
        t.start();
        for (const qint64 rno : rows) ASSERT_EQ(t.world.markOf(rno), QStringLiteral("0001")) << rno;
        const QSet<QByteArray> owed = cups.watchedDocuments();
        ASSERT_FALSE(owed.isEmpty());
        cups.server.kill();
        const QList<QByteArray> before = cups.printed(QStringLiteral("K1"));
        spool::CupsSpooler next;
        spool::CupsSpooler* watching = &cups.spooler;
        if (powerCut) {
            const QString watched = watchListPath(t.world.programFolder);
            const QByteArray onDisk = test::readBytes(watched);
            ASSERT_FALSE(onDisk.isEmpty());
            t.w.reset();
            QFile::remove(roundRecordsPath(t.world.programFolder));
            test::writeBytes(watched, onDisk);
            cups.use(next);
            watching = &next;
        }
        ASSERT_TRUE(cups.server.start());
        if (powerCut) test::restart(t);
        cups.runUntilSettled(t, *watching, QStringLiteral("K1"), kRoundPieces);
        cups.runUntilSettled(t, *watching, QStringLiteral("K2"), 2);
        const QList<QByteArray> docs = cups.printed(QStringLiteral("K1"));
        const QList<QByteArray> copies = cups.printed(QStringLiteral("K2"));
        EXPECT_EQ(CrashWorld::distinct(docs), kRoundPieces) << qPrintable(t.world.textLog());
        EXPECT_EQ(CrashWorld::distinct(copies), 2) << "the ticket and its copy";
        EXPECT_TRUE((CrashWorld::digests(docs) + CrashWorld::digests(copies)).contains(owed));
        // Each printer may print once more the job it was printing.
        EXPECT_LE(docs.size(), kRoundPieces + 1);
        EXPECT_LE(copies.size(), 3);
        EXPECT_FALSE(watching->watching());
        for (const qint64 rno : rows) EXPECT_EQ(t.world.markOf(rno), QStringLiteral("0001")) << rno;
        const QString log = t.world.textLog();
        EXPECT_GE(log.count(QStringLiteral("列印伺服器遺失的列印工作已重新列印")), owed.size() - before.size()) << qPrintable(log);
        EXPECT_FALSE(log.contains(QStringLiteral("補"))) << qPrintable(log);
        EXPECT_EQ(test::reprintRecords(t), QStringLiteral("0"));
        t.w.reset();  // while its spooler lives
    }
}

// A server that drops finished jobs from its history, restarted cleanly:
// the jobs it reports "not found" were printed and purged (the ids it gives
// next are higher), so nothing prints again.
TEST_P(CupsCrash, AServerThatPurgesFinishedJobsPrintsNothingAgain) {
    KP_REQUIRE_CUPS();
    LoopWindow t(GetParam());
    CrashWorld cups(t, {QStringLiteral("K1")}, {QStringLiteral("PreserveJobHistory No")});
    ASSERT_TRUE(cups.started);
    roundOfThree(t);
    t.open(true);
    t.start();
    const int accepted = kRoundPieces;
    // Printed and gone from the server's history.
    QDeadlineTimer deadline(30000);
    while ((cups.printed(QStringLiteral("K1")).size() < accepted || !cups.spooler.jobs(QStringLiteral("K1")).isEmpty()) &&
           !deadline.hasExpired())
        QThread::msleep(100);
    ASSERT_EQ(cups.printed(QStringLiteral("K1")).size(), accepted);
    ASSERT_TRUE(cups.spooler.jobs(QStringLiteral("K1")).isEmpty()) << "a clean stop would print it again";
    cups.server.stop();
    ASSERT_TRUE(cups.server.start());
    cups.runUntilSettled(t, cups.spooler, QStringLiteral("K1"), accepted);
    EXPECT_FALSE(cups.spooler.watching());
    QThread::msleep(2500);  // a job printed again would be on paper by now
    EXPECT_EQ(cups.printed(QStringLiteral("K1")).size(), accepted) << qPrintable(t.world.textLog());
    EXPECT_FALSE(t.world.textLog().contains(QStringLiteral("已重新列印"))) << qPrintable(t.world.textLog());
}

INSTANTIATE_TEST_SUITE_P(Kinds, CupsCrash, ::testing::ValuesIn(test::allDbKinds()), test::dbKindName);

}  // namespace
}  // namespace kp::service
