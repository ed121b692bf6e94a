/*
 * Checks a spooler that treats the visible sub-folders of one root as printers and the files in
 * them as jobs. Submitting writes a job file into the printer's folder and returns its number,
 * which goes on from the .lastjob record there or, without a usable one, from the highest numbered
 * file. The tests plant the small files the spooler reads back (.lastjob, status, queue, profile),
 * then compare returned numbers, listed jobs and bytes on disk. The last test covers how an
 * environment variable chooses between this spooler and the print server.
 */
#include "platform/core/error.h"
#include "platform/spool/cupsspooler.h"
#include "platform/spool/folderspooler.h"
#include "platform/spool/processspooler.h"
#include "support/otheruser.h"
#include "support/testenv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <memory>
#include <set>

using namespace kp::spool;

namespace {

// Gives each test its own printer root with three usable printers, plus a hidden folder and a
// plain file that must not count as printers.
class FolderPrinters : public ::testing::Test {
protected:
    FolderPrinters() {
        for (const char* p : {"K1", "k2", "Bar 2", ".hidden"}) QDir().mkpath(env.path("printers/") + p);
        kp::test::writeBytes(env.path("printers/not-a-printer.txt"), "x");
    }
    QString folder(const QString& printer) const { return env.path("printers/") + printer; }
    // The pattern takes in job files only, since .lastjob, status, queue and profile do not start
    // with 0. Numbers are padded with zeros to six digits, so sorting by name is sorting by
    // number.
    QStringList files(const QString& printer) const {
        return QDir(folder(printer)).entryList({"0*"}, QDir::Files, QDir::Name);
    }

    // Must stay declared before the spooler, whose initialiser asks it for the root path.
    kp::test::TestEnv env;
    FolderSpooler spooler{env.path("printers")};
};

TEST_F(FolderPrinters, EverySubFolderIsAPrinterInAStableOrder) {
    EXPECT_EQ(spooler.printers(), QStringList({"Bar 2", "K1", "k2"}));
    EXPECT_TRUE(spooler.isInstalled("K1"));
    // Names match by exact case: k2 exists and K1 exists, but k1 is neither.
    EXPECT_FALSE(spooler.isInstalled("k1"));
    EXPECT_FALSE(spooler.isInstalled(".hidden"));
    EXPECT_FALSE(spooler.isInstalled(""));
}

TEST_F(FolderPrinters, JobsLandAsNumberedFilesNamedAfterTheirTitle) {
    EXPECT_EQ(spooler.submitDocument("K1", QStringLiteral("[出單機_K1] 總單號:0001"), "%PDF-a"), 1);
    // The length is given because the data holds a NUL: built from the bare literal, the array
    // would end after two bytes and the test would not show that raw data passes through whole.
    EXPECT_EQ(spooler.submitRaw("K1", "a/b", QByteArray("\x1b@\x00z", 4)), 2);
    // With no title the underscore goes too, which gives 000003.pdf.
    EXPECT_EQ(spooler.submitDocument("K1", "", "%PDF-b"), 3);
    EXPECT_EQ(files("K1"), QStringList({QStringLiteral("000001_[出單機_K1] 總單號_0001.pdf"), "000002_a_b.prn", "000003.pdf"}));
    EXPECT_EQ(kp::test::readBytes(folder("K1") + "/000002_a_b.prn"), QByteArray("\x1b@\x00z", 4));
    EXPECT_EQ(kp::test::readBytes(folder("K1") + "/000001_[出單機_K1] 總單號_0001.pdf"), "%PDF-a");

    kp::test::writeBytes(folder("k2") + "/000041_old.pdf", "x");
    EXPECT_EQ(spooler.submitDocument("k2", "next", "y"), 42) << "numbers go on from the highest job there";
}

TEST_F(FolderPrinters, TheKeptNumberRecordOrElseTheFolderNumbersTheNextJob) {
    const struct {
        const char* name;
        const char* record;  // nullptr: no record
        int next;
    } cases[] = {
        {"no record: after the highest job there", nullptr, 8},
        {"the record", "5\n", 6},
        {"the record, though higher jobs were put there since", "3\n", 4},
        {"the record, though its jobs were taken away", "41\n", 42},
        {"an empty record", "", 8},
        {"a record cut short", "1", 8},
        {"a garbled record", "x7\n", 8},
        {"a negative record", "-2\n", 8},
        {"a record too large for a number", "99999999999999999999\n", 8},
        {"a record with no number left after it", "2147483647\n", 8},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh folder, as the submits of the case before leave a record
        // and job files behind.
        QDir(folder("K1")).removeRecursively();
        QDir().mkpath(folder("K1"));
        kp::test::writeBytes(folder("K1") + "/000002_old.pdf", "x");
        kp::test::writeBytes(folder("K1") + "/000007.prn", "x");
        // An empty string is not nullptr, so the empty-record case does write a file, of zero
        // bytes.
        if (c.record) kp::test::writeBytes(folder("K1") + "/.lastjob", c.record);
        EXPECT_EQ(spooler.submitRaw("K1", "new", "y"), c.next) << c.name;
        // Shows that the first submit renewed the record. With record 3 the jobs become 4 and 5;
        // numbering by the folder would jump to 8, after 000007.prn.
        EXPECT_EQ(spooler.submitRaw("K1", "new", "z"), c.next + 1) << c.name << ": the record goes on";
        // Record 5 gives jobs 6 and 7, and the second is stored as 000007_new.prn beside the old
        // 000007.prn, which must keep its bytes.
        EXPECT_EQ(kp::test::readBytes(folder("K1") + "/000007.prn"), "x") << c.name;
        EXPECT_EQ(spooler.jobs("K1", WhichJobs::All).size(), 4) << c.name;
    }
}

TEST_F(FolderPrinters, ARecordBehindTheJobsNeverOverwritesOne) {
    spooler.submitRaw("K1", "same", "first");
    spooler.submitRaw("K1", "same", "second");
    kp::test::writeBytes(folder("K1") + "/.lastjob", "1\n");  // put back from an old copy
    // The record asks for number 2, but 000002_same.prn is there already, so the job moves on to
    // 3.
    EXPECT_EQ(spooler.submitRaw("K1", "same", "third"), 3);
    EXPECT_EQ(kp::test::readBytes(folder("K1") + "/000002_same.prn"), "second");
    EXPECT_EQ(kp::test::readBytes(folder("K1") + "/000003_same.prn"), "third");
}

TEST_F(FolderPrinters, TwoProcessesSubmittingAtOnceGetDistinctNumbers) {
    constexpr int kJobs = 40;
    kp::test::writeBytes(folder("K1") + "/000010_old.prn", "x");  // a folder already holding a job, no record
    std::vector<std::unique_ptr<QProcess>> procs;
    // Both processes are started before either is waited for, so that their submits can overlap.
    for (const char* title : {"a", "b"}) {
        procs.push_back(std::make_unique<QProcess>());
        procs.back()->start(QStringLiteral(KP_SUBMIT_JOBS_EXE), {env.path("printers"), "K1", QString::number(kJobs), title});
    }
    std::set<int> seen;
    for (auto& p : procs) {
        ASSERT_TRUE(p->waitForFinished(120000));
        ASSERT_EQ(p->exitCode(), 0);
        const QStringList lines = QString::fromUtf8(p->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), kJobs);
        for (const QString& line : lines) EXPECT_TRUE(seen.insert(line.toInt()).second) << "numbered twice: " << line.toStdString();
    }
    EXPECT_EQ(*seen.begin(), 11);
    // Eighty distinct numbers with 11 as the lowest and 90 as the highest leave no gap between
    // them.
    EXPECT_EQ(*seen.rbegin(), 10 + 2 * kJobs);
    // Every job landed in its own file, none written over another.
    const QStringList jobs = files("K1");
    ASSERT_EQ(jobs.size(), 1 + 2 * kJobs);
    std::set<QByteArray> contents;
    for (const QString& file : jobs) contents.insert(kp::test::readBytes(folder("K1") + u'/' + file));
    // Equal contents would fall together in the set, so 81 entries mean that no document was lost
    // or stored twice.
    EXPECT_EQ(contents.size(), size_t(1 + 2 * kJobs));
}

// A folder that turns read-only while a job is written fails that job; its
// lock goes with it, so the next job, once the folder is writable again,
// lands at once with the next number.
TEST_F(FolderPrinters, AFolderThatTurnsReadOnlyDuringAJobLeavesNoLockBehind) {
    const QByteArray k1 = QFile::encodeName(folder("K1"));
    // As another user, whom the folder's mode binds (root's does not).
    for (const QString& f : {env.dir(), env.path("printers")}) ::chmod(QFile::encodeName(f).constData(), 0755);
    ASSERT_EQ(::chown(k1.constData(), 65534, 65534), 0);
    {
        kp::test::AsAnotherUser other;
        EXPECT_EQ(spooler.submitRaw("K1", "one", "1"), 1);
        // The hook takes write permission away in the middle of the submit, after the job got its
        // number: 2 is used up although the job fails, and the next one is 3.
        FolderSpooler::setBeforeJobWriteForTesting([&] { ::chmod(k1.constData(), 0555); });
        EXPECT_THROW(spooler.submitRaw("K1", "two", "2"), kp::Error);
        // The hook is static and refers to a local of this test, so it must be cleared before the
        // next submit and before the test ends.
        FolderSpooler::setBeforeJobWriteForTesting({});
        ::chmod(k1.constData(), 0755);
        QElapsedTimer took;
        took.start();
        EXPECT_EQ(spooler.submitRaw("K1", "three", "3"), 3);
        EXPECT_LT(took.elapsed(), 5000) << "the next job waited for a lock";
    }
    EXPECT_EQ(files("K1"), QStringList({"000001_one.prn", "000003_three.prn"}));
}

TEST_F(FolderPrinters, LongTitlesAreCutTo200BytesOnACharacterBoundary) {
    const QString title = QString(120, QChar(0x83DC));  // 菜: three bytes in UTF-8
    spooler.submitDocument("K1", title, "x");
    const QString name = files("K1").value(0);
    // The 120 characters take 360 bytes. 200 bytes hold 66 whole characters (198 bytes), and the
    // two bytes left over are not filled with part of another.
    EXPECT_EQ(name, "000001_" + QString(66, QChar(0x83DC)) + ".pdf");
    EXPECT_LE(name.toUtf8().size(), 7 + 200 + 4);
}

TEST_F(FolderPrinters, ANameThatIsNotAPrinterNeverBecomesAPath) {
    // Joined to the root, the first two would lead to the real K1 folder and the empty name to the
    // root itself, so a name has to be matched against the printer list and not merely resolve to
    // a folder.
    for (const char* name : {"../printers/K1", "K1/../K1", "k1", "", "/tmp"}) {
        EXPECT_THROW(spooler.submitDocument(name, "t", "x"), kp::Error) << name;
        EXPECT_FALSE(spooler.printerInfo(name).has_value()) << name;
        EXPECT_TRUE(spooler.jobs(name).isEmpty()) << name;
    }
    EXPECT_TRUE(files("K1").isEmpty());
    EXPECT_TRUE(QDir(env.path("printers")).entryList({"0*"}, QDir::Files).isEmpty());
}

TEST_F(FolderPrinters, StatusAndQueueFilesGiveTheStateAndTheWaitingJobs) {
    spooler.submitDocument("K1", "one", "x");
    spooler.submitDocument("K1", "two", "x");
    spooler.submitRaw("K1", "three", "x");
    EXPECT_EQ(spooler.printerInfo("K1")->state, PrinterState::Idle);
    EXPECT_TRUE(spooler.jobs("K1").isEmpty()) << "a folder job is complete at once";
    ASSERT_EQ(spooler.jobs("K1", WhichJobs::All).size(), 3);
    EXPECT_EQ(spooler.jobs("K1", WhichJobs::All).at(1).title, "two");
    EXPECT_EQ(spooler.jobs("K1", WhichJobs::All).at(1).state, JobState::Completed);

    // The carriage return and the blank line must not show up in the reasons.
    kp::test::writeBytes(folder("K1") + "/status", "media-empty\r\n\noffline-report\n");
    // A queue line may be a bare job number or a whole file name; both forms are used here.
    kp::test::writeBytes(folder("K1") + "/queue", "2\n000003_three.prn\n");
    auto info = spooler.printerInfo("K1");
    EXPECT_EQ(info->stateReasons, QStringList({"media-empty", "offline-report"}));
    EXPECT_EQ(info->state, PrinterState::Processing);
    const auto waiting = spooler.jobs("K1");
    ASSERT_EQ(waiting.size(), 2);
    EXPECT_EQ(waiting[0].id, 2);
    EXPECT_EQ(waiting[0].state, JobState::Pending);
    EXPECT_EQ(waiting[1].id, 3);

    // Four lines give two jobs: 000009_gone.pdf has no file, and the last line repeats the first.
    kp::test::writeBytes(folder("K1") + "/queue", "000001_one.pdf\n000009_gone.pdf\n000003_three.prn\n000001_one.pdf\n");
    const auto byName = spooler.jobs("K1");
    ASSERT_EQ(byName.size(), 2) << "a queued name with no job file is no job";
    EXPECT_EQ(byName[0].title, "one");
    EXPECT_EQ(byName[1].title, "three");

    // Paused wins over waiting work: the queue file still lists two jobs, yet the state is Stopped
    // and not Processing.
    kp::test::writeBytes(folder("K1") + "/status", "paused\n");
    EXPECT_EQ(spooler.printerInfo("K1")->state, PrinterState::Stopped);
}

TEST_F(FolderPrinters, APrinterMayCarryItsOwnProfile) {
    kp::test::writeBytes(folder("K1") + "/profile", "kind=label\n");
    EXPECT_EQ(spooler.profileText("K1"), "kind=label\n");
    EXPECT_EQ(spooler.profileText("k2"), "");
}

TEST(ProcessSpooler, FolderPrintersWhenTheirRootIsGivenElseThePrintServer) {
    kp::test::TestEnv env;
    QDir().mkpath(env.path("printers/K1"));
    const QByteArray old = qgetenv("KITCHENPRINT_PRINTERS_DIR");
    qputenv("KITCHENPRINT_PRINTERS_DIR", env.path("printers").toLocal8Bit());
    EXPECT_EQ(createSpooler()->printers(), QStringList({"K1"}));
    qunsetenv("KITCHENPRINT_PRINTERS_DIR");
    const auto server = createSpooler();
    EXPECT_NE(dynamic_cast<CupsSpooler*>(server.get()), nullptr);
    // The K1 folder still exists, but the print server's own queues decide now.
    EXPECT_FALSE(server->isInstalled("K1"));
    EXPECT_THROW(server->submitDocument("K1", "t", "x"), kp::Error);
    // A null value means the variable was not set before, and then it stays unset for the tests
    // that follow in this process.
    if (!old.isNull()) qputenv("KITCHENPRINT_PRINTERS_DIR", old);
}

}  // namespace
