// The spooler on a real print server: the private cupsd of scripts/test.

#include "platform/core/error.h"
#include "platform/spool/cupsspooler.h"
#include "platform/spool/cupstest.h"
#include "platform/spool/folderspooler.h"
#include "support/testenv.h"

#include <QDir>
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <memory>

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

// A round of a ticket and three strips, as the print control asks for it:
// the renderer's device list, then for each job the installed check, the
// printer's description and the job. Within a scan the queue is described
// once; each job costs its Create-Job and Send-Document alone, with its name,
// format and user as ever.
TEST(CupsSpooler, AScanDescribesAQueueOnceAndAJobCostsItsCreateAndSendAlone) {
    KP_REQUIRE_CUPS();
    cups::TempQueue queue;
    CupsSpooler sp;
    qint64 log = 0;
    cups::operationsOn(queue.name(), log);
    std::vector<int> ids;
    {
        const ScanScope scan(sp);
        ASSERT_TRUE(sp.printers().contains(queue.name()));
        for (const char* title : {"[出單機_K1] 總單號:0001", "菜條號: 0001", "菜條號: 0002", "菜條號: 0003"}) {
            ASSERT_TRUE(sp.isInstalled(queue.name()));
            const auto info = sp.printerInfo(queue.name());
            ASSERT_TRUE(info && info->rawQueue);
            ids.push_back(sp.submitRaw(queue.name(), QString::fromUtf8(title), QByteArray("\x1b@") + title));
        }
    }
    // The server logs a request once it answered it: the jobs are read after.
    for (int id : ids) EXPECT_EQ(cups::waitForJob(sp, queue.name(), id), JobState::Completed);
    QStringList ops = cups::operationsOn(queue.name(), log);
    ops.removeAll(QStringLiteral("Get-Jobs"));
    EXPECT_LE(ops.count(QStringLiteral("Get-Printer-Attributes")), 1) << ops.join(u' ').toStdString();
    EXPECT_EQ(ops.count(QStringLiteral("Create-Job")), 4);
    EXPECT_EQ(ops.count(QStringLiteral("Send-Document")), 4);
    EXPECT_EQ(ops.size(), 4 + 4 + ops.count(QStringLiteral("Get-Printer-Attributes"))) << ops.join(u' ').toStdString();

    const QList<JobInfo> jobs = sp.jobs(queue.name(), WhichJobs::All);
    ASSERT_EQ(jobs.size(), 4);
    EXPECT_EQ(jobs[0].title, QStringLiteral("[出單機_K1] 總單號:0001"));
    EXPECT_EQ(jobs[3].title, QStringLiteral("菜條號: 0003"));
    for (int id : ids) {
        ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
        const QByteArray uri = "ipp://localhost/jobs/" + QByteArray::number(id);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        ipp_t* answer = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
        ASSERT_NE(answer, nullptr);
        const auto text = [answer](const char* name) {
            ipp_attribute_t* a = ippFindAttribute(answer, name, IPP_TAG_ZERO);
            return a ? QString::fromUtf8(ippGetString(a, 0, nullptr)) : QString();
        };
        EXPECT_EQ(text("job-originating-user-name"), QString::fromUtf8(cupsUser()));
        EXPECT_EQ(text("document-format-supplied"), QStringLiteral("application/vnd.cups-raw"));
        ippDelete(answer);
    }
    EXPECT_EQ(kp::test::readBytes(queue.output()), QByteArray("\x1b@菜條號: 0003"));
}

// A queue removed during a scan is found at Create-Job: the job is refused;
// the next scan looks the queue up again.
TEST(CupsSpooler, AQueueRemovedDuringAScanRefusesItsNextJob) {
    KP_REQUIRE_CUPS();
    auto queue = std::make_unique<cups::TempQueue>();
    const QString name = queue->name();
    CupsSpooler sp;
    {
        const ScanScope scan(sp);
        EXPECT_GT(sp.submitRaw(name, "one", "1"), 0);
        queue.reset();
        EXPECT_THROW(sp.submitRaw(name, "two", "2"), kp::Error);
    }
    const ScanScope next(sp);
    EXPECT_FALSE(sp.isInstalled(name));
    EXPECT_THROW(sp.submitRaw(name, "three", "3"), kp::Error);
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
