/*
 * Checks how a printer's state and reasons become status bits, how those bits become text, and
 * what the two queries built on them report. The table tests call the conversions directly. The
 * fixture tests fill a FakeSpooler under "K1" and pass it to QueryPrinterState and PrinterReport,
 * so the answers depend on nothing but the maps set by hand. The last tests send the same queries
 * to a real CUPS server through a temporary queue, to show that its jobs and states lead to the
 * same texts.
 */
#include "foundation/printerstatus.h"
#include "foundation/printerstatusbits.h"
#include "platform/spool/cupsspooler.h"
#include "platform/spool/cupstest.h"
#include "spoolenv.h"

#include <cups/cups.h>
#include <string>

using namespace kp;
using spool::JobState;
using spool::PrinterState;

namespace {

// Fields not set here keep their defaults, so a test that looks at the driver name, the port or
// the comment fills them in itself.
spool::PrinterInfo printer(PrinterState state, QStringList reasons) {
    spool::PrinterInfo p;
    p.name = QStringLiteral("K1");
    p.state = state;
    p.stateReasons = std::move(reasons);
    return p;
}

// The documents field keeps its default, which the tests below treat as a job that has its
// document. A job without one gets a 0 there afterwards.
spool::JobInfo job(int id, JobState state, int pages = 0, QString message = {}) {
    return spool::JobInfo{id, QStringLiteral("t"), state, pages, std::move(message)};
}

// For the listed reasons the ending makes no difference: "media-empty-error" and plain
// "media-needed" both mean paper out. For a reason without a bit of its own the ending decides:
// "fuser-over-temp-error" gives ERROR, the same reason as a warning gives 0. Several reasons are
// joined with OR, as the last row shows.
TEST(PrinterStatusBits, OneTableFromTheServersStateAndReasons) {
    const struct {
        PrinterState state;
        QStringList reasons;
        quint32 bits;
    } cases[] = {
        {PrinterState::Idle, {}, 0},
        {PrinterState::Stopped, {"paused"}, prn::PAUSED},
        {PrinterState::Idle, {"paused"}, 0},  // paused but not stopped yet
        {PrinterState::Idle, {"media-empty-error"}, prn::PAPER_OUT},
        {PrinterState::Idle, {"media-needed"}, prn::PAPER_OUT},
        {PrinterState::Idle, {"media-jam-error"}, prn::PAPER_JAM},
        {PrinterState::Idle, {"door-open-warning"}, prn::DOOR_OPEN},
        {PrinterState::Idle, {"cover-open-error"}, prn::DOOR_OPEN},
        {PrinterState::Idle, {"toner-empty-error"}, prn::NO_TONER},
        {PrinterState::Idle, {"marker-supply-empty-warning"}, prn::NO_TONER},
        {PrinterState::Idle, {"toner-low-report"}, prn::TONER_LOW},
        {PrinterState::Idle, {"marker-supply-low-warning"}, prn::TONER_LOW},
        {PrinterState::Idle, {"offline-report"}, prn::OFFLINE},
        {PrinterState::Idle, {"shutdown"}, prn::OFFLINE},
        {PrinterState::Idle, {"connecting-to-device"}, prn::NOT_AVAILABLE},
        {PrinterState::Idle, {"output-area-full-warning"}, prn::OUTPUT_BIN_FULL},
        {PrinterState::Idle, {"fuser-over-temp-error"}, prn::ERROR},
        {PrinterState::Idle, {"fuser-over-temp-warning"}, 0},
        {PrinterState::Idle, {"cups-missing-filter-warning"}, 0},
        {PrinterState::Processing, {}, prn::PRINTING},
        {PrinterState::Stopped, {"paused", "offline-report", "media-jam-error"}, prn::PAUSED | prn::OFFLINE | prn::PAPER_JAM},
    };
    for (const auto& c : cases)
        EXPECT_EQ(printerStatusBits(printer(c.state, c.reasons)), c.bits) << c.reasons.join(',').toStdString();

    // Pending and Completed both give 0, so the bits alone cannot tell a waiting job from a
    // finished one.
    const struct {
        JobState state;
        quint32 bits;
    } jobs[] = {{JobState::Pending, 0},
                {JobState::Held, jobst::PAUSED},
                {JobState::Processing, jobst::PRINTING},
                {JobState::Stopped, jobst::ERROR},
                {JobState::Completed, 0}};
    for (const auto& c : jobs) EXPECT_EQ(jobStatusBits(c.state), c.bits) << static_cast<int>(c.state);
}

// The two builders differ on purpose in these rows. PAPER_OUT with PAUSED is Chinese in
// PrnStatusText but English in PrnStatusLine, and PRINTING has no text in the first but a word in
// the second. The blanks after each word belong to the expected text: two after most words, one
// after the manual feed text. A status with no known bit is printed as a signed 32-bit number, so
// 0x80000000 becomes -2147483648.
TEST(PrinterStatusTexts, EachBuilderInTableOrderWithItsBlanks) {
    const struct {
        quint32 status;
        const char16_t* text;
        const char16_t* line;
    } cases[] = {
        {0, u"", u"印表機狀態 = 備妥\r\n"},
        {prn::OFFLINE | prn::PAPER_JAM, u"離線  卡紙  ", u"印表機狀態 = 離線  卡紙  \r\n"},
        {prn::INITIALIZING, u"初始化中  ", u"印表機狀態 = 初始化中  \r\n"},
        {0x1000000, u"", u"印表機狀態 = Unknown Status of 16777216\r\n"},
        {0x80000000u, u"", u"印表機狀態 = Unknown Status of -2147483648\r\n"},
        {prn::OUTPUT_BIN_FULL, u"Output Bin Full  ", u"印表機狀態 = Output Bin Full  \r\n"},
        {prn::PAPER_OUT | prn::PAUSED, u"缺紙  暫停  ", u"印表機狀態 = Paper Out  Paused  \r\n"},
        {prn::PRINTING | prn::PROCESSING | prn::TONER_LOW, u"", u"印表機狀態 = Printing  Processing  Toner Low  \r\n"},
        {prn::MANUAL_FEED | prn::BUSY, u"忙碌中  手動送紙 ", u"印表機狀態 = 忙碌中  手動送紙 \r\n"},
        {prn::NOT_AVAILABLE | prn::WARMING_UP, u"無法使用 (未正確連接或電源關閉)  熱機中  ",
         u"印表機狀態 = 無法使用 (未正確連接或電源關閉)  熱機中  \r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PrnStatusText(c.status), QString::fromUtf16(c.text)) << c.status;
        EXPECT_EQ(PrnStatusLine(c.status), QString::fromUtf16(c.line)) << c.status;
    }
}

TEST(PrinterStatusTexts, ValuesAreCutAtTheirFirstZeroAndAMissingOneIsABlank) {
    // The length 10 is given explicitly, because without it the text would end at the embedded
    // zero and there would be nothing to cut.
    QString s = QString::fromLatin1("EPSON\0junk", 10);
    EXPECT_EQ(CutAtNull(s), "EPSON");
    // CutAtNull shortens its argument in place and also returns it, so both are checked.
    EXPECT_EQ(s, "EPSON");
    QString plain = QStringLiteral("abc");
    EXPECT_EQ(CutAtNull(plain), "abc");
    // This single blank is what PrinterReport shows for a missing value, as in its pLocation line.
    EXPECT_EQ(PtrToString({}), " ");
    EXPECT_EQ(PtrToString(QString::fromLatin1("x\0y", 3)), "x");
}

class StatusQueries : public ::testing::Test {
protected:
    // Only "K1" is known to the spooler; the tests use "K9" as a printer that is not installed.
    StatusQueries() { sp.info.insert("K1", printer(PrinterState::Idle, {})); }
    // Replaces the whole job list, so a test can call it again without clearing first.
    void queue(std::initializer_list<spool::JobInfo> jobs) { sp.queued.insert("K1", QList<spool::JobInfo>(jobs)); }
    void status(PrinterState state, QStringList reasons) { sp.info["K1"].state = state, sp.info["K1"].stateReasons = reasons; }

    test::SpoolEnv env;
    test::FakeSpooler sp;
};

// The order of the decisions is: an empty queue says nothing, then the printer's own problem text
// wins, and only without one does the first job's status speak.
TEST_F(StatusQueries, QueryPrinterStateSpeaksOnlyWhenWorkIsHeldUp) {
    status(PrinterState::Idle, {"offline-report", "media-jam-error"});
    EXPECT_EQ(QueryPrinterState("K1", sp), "") << "a problem with an empty queue is not reported";
    queue({job(1, JobState::Pending)});
    EXPECT_EQ(QueryPrinterState("K1", sp), QStringLiteral("離線  卡紙  "));
    status(PrinterState::Processing, {});
    EXPECT_EQ(QueryPrinterState("K1", sp), "") << "printing has no problem text; a first job with status 0 says nothing";

    const struct {
        JobState head;
        const char* text;
    } heads[] = {{JobState::Held, "Paused"}, {JobState::Stopped, "Error"}, {JobState::Processing, ""}, {JobState::Pending, ""}};
    for (const auto& h : heads) {
        // The second job is held in every round, yet a Processing or Pending head still gives an
        // empty answer, so a later job does not decide.
        queue({job(1, h.head, 0, QStringLiteral("Waiting for printer to become available.")), job(2, JobState::Held)});
        EXPECT_EQ(QueryPrinterState("K1", sp), QString::fromLatin1(h.text)) << "the job's message never decides";
    }
    EXPECT_EQ(QueryPrinterState("K9", sp), "") << "not installed";
}

// A job held without a document (a Create-Job whose document never came,
// whoever made it) holds nothing up; a held job with its document does.
TEST_F(StatusQueries, AHeldJobWithoutADocumentIsNoProblem) {
    spool::JobInfo empty = job(1, JobState::Held);
    empty.documents = 0;
    const struct {
        const char* name;
        QList<spool::JobInfo> jobs;
        const char* text;
    } cases[] = {
        {"only an empty held job", {empty}, ""},
        {"an empty held job before a held one", {empty, job(2, JobState::Held)}, "Paused"},
        {"a held job with its document", {job(2, JobState::Held)}, "Paused"},
    };
    for (const auto& c : cases) {
        sp.queued.insert("K1", c.jobs);
        EXPECT_EQ(QueryPrinterState("K1", sp), QString::fromLatin1(c.text)) << c.name;
    }
    status(PrinterState::Idle, {"offline-report"});
    // The printer is offline here, but a job without a document does not count as waiting work, so
    // the queue is treated like an empty one.
    sp.queued.insert("K1", {empty});
    EXPECT_EQ(QueryPrinterState("K1", sp), "") << "nothing waits behind the problem";
}

// Both outputs start as "old" to show that they are replaced, the job part too when there are no
// jobs. The location is not set and shows up as the single blank of a missing value after the
// blank that follows the equals sign.
TEST_F(StatusQueries, PrinterReportOfAPrinterWithoutJobs) {
    auto& p = sp.info["K1"];
    p.makeAndModel = QStringLiteral("EPSON TM-T88V");
    p.deviceUri = QStringLiteral("socket://10.0.0.5:9100");
    p.info = QStringLiteral("廚房");
    QString info = "old", jobs = "old";
    EXPECT_EQ(PrinterReport("K1", info, jobs, sp), "");
    EXPECT_EQ(info, QStringLiteral("印表機狀態 = 備妥\r\n"
                                   "印表機名稱 = K1\r\n"
                                   "印表機驅動名稱 = EPSON TM-T88V\r\n"
                                   "印表機端口 = socket://10.0.0.5:9100\r\n"
                                   "pLocation =  \r\n"
                                   "pComment = 廚房\r\n"
                                   "pSecurityDescriptor =  \r\n"));
    EXPECT_EQ(jobs, "No Print Jobs!");
}

// With jobs in the queue the blocks are appended to what the caller's text already holds, so
// "before:" stays in front. Job 7 has status 0 and reads "Ready!", followed by an empty line for
// its missing message. Job 9 has its status text and then the server's message.
TEST_F(StatusQueries, PrinterReportHasOneBlockPerJobInQueueOrder) {
    status(PrinterState::Stopped, {"paused"});
    queue({job(7, JobState::Pending, 2), job(9, JobState::Held, 0, QStringLiteral("Job held by operator."))});
    QString info, jobs = "before:";
    EXPECT_EQ(PrinterReport("K1", info, jobs, sp), "");
    EXPECT_TRUE(info.startsWith(QStringLiteral("印表機狀態 = Paused  \r\n")));
    EXPECT_EQ(jobs, QStringLiteral("before:"
                                   "Job ID = 7\r\nTotal Pages = 2\r\nReady!  \r\n\r\n"
                                   "Job ID = 9\r\nTotal Pages = 0\r\nPaused  \r\nJob held by operator.\r\n"));
}

// The error comes back as the return value and both outputs keep what the caller put in, so a
// caller must check the result before showing them.
TEST_F(StatusQueries, PrinterReportOfAPrinterThatCannotBeOpened) {
    QString info = "i", jobs = "j";
    EXPECT_EQ(PrinterReport("K9", info, jobs, sp), QStringLiteral("無法開啟印表機 K9, 錯誤代碼: 1030"));
    EXPECT_EQ(info, "i");
    EXPECT_EQ(jobs, "j");
}

TEST_F(StatusQueries, AJobListThatFailsIsReportedAndLeavesTheJobPart) {
    // The fake then returns an empty list together with this code. Only lastErrorCode tells the
    // failure from a queue without jobs; the message shows it in decimal, 0x0500 being 1280.
    sp.jobsError = 0x0500;  // server-error-internal-error
    QString info, jobs = "j";
    EXPECT_EQ(PrinterReport("K1", info, jobs, sp), QStringLiteral(" > EnumJobs Failed on second call! <  Error = 1280"));
    EXPECT_TRUE(info.startsWith(QStringLiteral("印表機狀態 = 備妥\r\n"))) << "the printer part is already there";
    EXPECT_EQ(jobs, "j");
    // The short query gives no text on the same failure, so an empty answer does not prove that
    // the queue is fine.
    EXPECT_EQ(QueryPrinterState("K1", sp), "");
}

// The job a Create-Job makes waits held until its document comes: a queue
// whose only job is such a one, of any user, is not "Paused".
TEST(PrinterStatusOnCups, AQueueWhoseOnlyJobIsHeldWithoutADocumentIsNotPaused) {
    KP_REQUIRE_CUPS();
    test::SpoolEnv env;
    kp::test::cups::TempQueue queue;
    spool::CupsSpooler cups;
    // The CUPS user name stays set for later calls too, so it is kept here and put back as soon as
    // the other user's job exists.
    const std::string service = cupsUser();
    cupsSetUser("kp_other");
    // Creates the job without sending a document; CUPS returns 0 when this fails, hence the check
    // below.
    const int empty = cupsCreateJob(CUPS_HTTP_DEFAULT, queue.name().toUtf8().constData(), "empty", 0, nullptr);
    cupsSetUser(service.c_str());
    ASSERT_GT(empty, 0);
    const QList<spool::JobInfo> jobs = cups.jobs(queue.name());
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs.front().state, JobState::Held);
    EXPECT_EQ(jobs.front().documents, 0);
    EXPECT_EQ(QueryPrinterState(queue.name(), cups), "");
    cupsCancelJob(queue.name().toUtf8().constData(), empty);
}

TEST(PrinterStatusOnCups, AStoppedQueueWithTwoJobsIsPausedWithTwoJobBlocks) {
    KP_REQUIRE_CUPS();
    test::SpoolEnv env;
    kp::test::cups::TempQueue queue;
    // A disabled queue keeps its jobs, so both are still there when the queries run.
    ASSERT_TRUE(queue.disable());
    spool::CupsSpooler cups;
    const int first = cups.submitRaw(queue.name(), "a", "1");
    const int second = cups.submitRaw(queue.name(), "b", "2");

    // The same paused bit reads Chinese here and "Paused" in the report below, because each query
    // uses its own text builder.
    EXPECT_EQ(QueryPrinterState(queue.name(), cups), QStringLiteral("暫停  "));
    QString info, jobs;
    EXPECT_EQ(PrinterReport(queue.name(), info, jobs, cups), "");
    EXPECT_TRUE(info.startsWith(QStringLiteral("印表機狀態 = Paused  \r\n印表機名稱 = ") + queue.name() +
                                QStringLiteral("\r\n印表機驅動名稱 = Local Raw Printer\r\n")))
        << info.toStdString();
    EXPECT_EQ(jobs.count(QStringLiteral("Job ID = ")), 2) << jobs.toStdString();
    // The job numbers come from the server, so the test compares the positions of the two blocks
    // instead of fixed text.
    EXPECT_LT(jobs.indexOf(QStringLiteral("Job ID = %1\r\n").arg(first)), jobs.indexOf(QStringLiteral("Job ID = %1\r\n").arg(second)));

    QString unknownInfo, unknownJobs;
    EXPECT_EQ(PrinterReport(QStringLiteral("kp_nosuch"), unknownInfo, unknownJobs, cups), QStringLiteral("無法開啟印表機 kp_nosuch, 錯誤代碼: 1030"));
    EXPECT_EQ(QueryPrinterState(QStringLiteral("kp_nosuch"), cups), "");
}

}  // namespace
