// The spooler on a real print server: the private cupsd of scripts/test.

#include "platform/core/error.h"
#include "platform/spool/cupsspooler.h"
#include "platform/spool/cupstest.h"
#include "platform/spool/folderspooler.h"
#include "support/testenv.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace kp::spool;
namespace cups = kp::test::cups;

namespace {

TEST(CupsSpooler, ItsQueuesAreThePrintersAndAQueueWithoutDriverIsRaw) {
    KP_REQUIRE_CUPS();
    CupsSpooler sp;
    const QStringList printers = sp.printers();
    EXPECT_TRUE(printers.contains("kp_raw")) << printers.join(',').toStdString();
    EXPECT_TRUE(printers.contains("kp_ps"));

    const auto raw = sp.printerInfo("kp_raw");
    ASSERT_TRUE(raw);
    EXPECT_TRUE(raw->rawQueue);
    EXPECT_EQ(raw->state, PrinterState::Idle);
    EXPECT_TRUE(raw->stateReasons.isEmpty()) << "CUPS's \"none\" is no reason";
    EXPECT_EQ(raw->deviceUri, "testfile:" + cups::outFile("kp_raw"));

    const auto ps = sp.printerInfo("kp_ps");
    ASSERT_TRUE(ps);
    EXPECT_FALSE(ps->rawQueue);
    EXPECT_EQ(ps->makeAndModel, "Generic PostScript Printer");
}

TEST(CupsSpooler, PrinterNamesAreExactAndAnUnknownOneIsNotFound) {
    KP_REQUIRE_CUPS();
    CupsSpooler sp;
    EXPECT_FALSE(sp.printerInfo("KP_RAW")) << "CUPS matches names in any case; the spooler does not";
    EXPECT_FALSE(sp.isInstalled("KP_RAW"));
    EXPECT_FALSE(sp.printerInfo("kp_nosuch"));
    EXPECT_EQ(sp.lastErrorCode(), kIppNotFound);
    EXPECT_THROW(sp.submitRaw("kp_nosuch", "x", "x"), kp::Error);
    EXPECT_THROW(sp.submitRaw("KP_RAW", "x", "x"), kp::Error);
}

TEST(CupsSpooler, ARawJobReachesTheDeviceByteForByte) {
    KP_REQUIRE_CUPS();
    cups::TempQueue queue;
    CupsSpooler sp;
    QByteArray bytes;
    for (int i = 0; i < 256; ++i) bytes.append(static_cast<char>(i));
    bytes += bytes;
    const int id = sp.submitRaw(queue.name(), QStringLiteral("BEEP"), bytes);
    ASSERT_GT(id, 0);
    EXPECT_EQ(cups::waitForJob(sp, queue.name(), id), JobState::Completed);
    EXPECT_EQ(kp::test::readBytes(queue.output()), bytes);

    const QList<JobInfo> all = sp.jobs(queue.name(), WhichJobs::All);
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].title, "BEEP");
    EXPECT_TRUE(sp.jobs(queue.name()).isEmpty()) << "a completed job is no longer queued";
}

TEST(CupsSpooler, AStoppedQueueIsPausedWithItsJobsWaitingInOrder) {
    KP_REQUIRE_CUPS();
    cups::TempQueue queue;
    ASSERT_TRUE(queue.disable());
    CupsSpooler sp;
    const int first = sp.submitRaw(queue.name(), QStringLiteral("出單一"), "1");
    const int second = sp.submitRaw(queue.name(), QStringLiteral("出單二"), "2");

    const auto info = sp.printerInfo(queue.name());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->state, PrinterState::Stopped);
    EXPECT_TRUE(info->stateReasons.contains("paused")) << info->stateReasons.join(',').toStdString();

    const QList<JobInfo> jobs = sp.jobs(queue.name());
    ASSERT_EQ(jobs.size(), 2);
    EXPECT_EQ(jobs[0].id, first);
    EXPECT_EQ(jobs[1].id, second);
    EXPECT_EQ(jobs[0].title, QStringLiteral("出單一"));
    EXPECT_EQ(jobs[0].state, JobState::Pending);
}


TEST(CupsSpooler, TheDefaultPrinterIsTheServersDefaultDestination) {
    KP_REQUIRE_CUPS();
    cups::TempQueue queue;
    ASSERT_TRUE(cups::runTool(QStringLiteral("lpadmin"), {QStringLiteral("-d"), queue.name()}));
    EXPECT_EQ(CupsSpooler().defaultPrinter(), queue.name());
    EXPECT_EQ(FolderSpooler(QDir::tempPath()).defaultPrinter(), QString()) << "folder printers have no default";
}

TEST(CupsSpooler, APasswordInADeviceUriIsMasked) {
    const struct {
        const char* uri;
        const char* shown;
    } cases[] = {
        {"smb://kitchen:s3cret@server/TM88", "smb://kitchen:****@server/TM88"},
        {"ipp://user:p@ss:w@10.0.0.5:631/printers/k1", "ipp://user:****@10.0.0.5:631/printers/k1"},
        {"socket://10.0.0.5:9100", "socket://10.0.0.5:9100"},
        {"ipp://10.0.0.5/printers/a@b", "ipp://10.0.0.5/printers/a@b"},
        {"lpd://host/queue?password=abc", "lpd://host/queue?password=****"},
        {"file:///tmp/out", "file:///tmp/out"},
    };
    for (const auto& c : cases) EXPECT_EQ(CupsSpooler::maskedDeviceUri(c.uri), c.shown) << c.uri;
}

}  // namespace
