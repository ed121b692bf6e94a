/*
 * Checks what a call of OPENCASHDRAWER_WINDRV leaves in three places: job files, message boxes and
 * the error log. Each test starts from its own SpoolEnv, and the failures differ by where they
 * show: a printer not installed in a box, a refused job in the log, a silent server in neither.
 */
#include "foundation/cashdrawer.h"
#include "platform/os/program.h"
#include "platform/text/cp950.h"
#include "spoolenv.h"
#include "support/downserverspooler.h"

using namespace kp;

namespace {

TEST(CashDrawer, OnePulseIsOneRawJobBeepOfFiveBytes) {
    test::SpoolEnv env;
    OPENCASHDRAWER_WINDRV("K1", env.folders);
    // The second call shows that pulses are not merged: each gets its own numbered file.
    OPENCASHDRAWER_WINDRV("K1", env.folders);
    EXPECT_EQ(env.jobFiles("K1"), QStringList({"000001_BEEP.prn", "000002_BEEP.prn"}));
    EXPECT_EQ(test::readBytes(env.path("printers/K1/000001_BEEP.prn")), QByteArray::fromHex("1b703032fa"));
    EXPECT_TRUE(env.notifier.boxes.empty());
}

TEST(CashDrawer, APrinterThatIsNotInstalledGetsABoxAndNoJob) {
    test::SpoolEnv env;
    OPENCASHDRAWER_WINDRV("K9", env.folders);
    ASSERT_EQ(env.notifier.boxes.size(), 1u);
    EXPECT_EQ(env.notifier.boxes[0].prompt, "Open Printer Error:K9");
    EXPECT_EQ(env.notifier.boxes[0].buttons, mb::OKOnly);
    EXPECT_EQ(env.notifier.boxes[0].title, os::programTitle());
    // No job may go to another printer instead.
    EXPECT_TRUE(env.jobFiles("K1").isEmpty() && env.jobFiles("K2").isEmpty());
    EXPECT_TRUE(test::readBytes(gErrFile).isEmpty()) << "nothing in the error log";
}

// A server that does not answer lists no printer: that is no missing
// printer to show in a box (the job that rang stops on the outage).
TEST(CashDrawer, APrintServerThatDoesNotAnswerGetsNoBoxAndNoJob) {
    test::SpoolEnv env;
    test::DownServerSpooler server(env.folders);
    // The first test prints to K1 through the same folders, so only this switch accounts for the
    // missing job.
    server.down = true;
    OPENCASHDRAWER_WINDRV("K1", server);
    EXPECT_TRUE(env.notifier.boxes.empty());
    EXPECT_TRUE(env.jobFiles("K1").isEmpty());
    EXPECT_TRUE(test::readBytes(gErrFile).isEmpty());
}

TEST(CashDrawer, AJobTheSpoolerRefusesIsRecordedNotShown) {
    test::SpoolEnv env;
    test::FakeSpooler refusing;
    // L1 is listed, so the call gets past the box for missing printers and fails at the job
    // itself.
    refusing.info.insert("L1", spool::PrinterInfo{});
    OPENCASHDRAWER_WINDRV("L1", refusing);
    EXPECT_TRUE(env.notifier.boxes.empty());
    // The log holds code page bytes, which must be decoded before the Chinese text can be found.
    const QString record = text::fromAnsi(test::readBytes(gErrFile));
    EXPECT_TRUE(record.contains(QStringLiteral("處理程序: (fdDO3_OPENCASHDRAWER_WINDRV)"))) << record.toStdString();
    EXPECT_TRUE(record.contains(QStringLiteral("The printer refused the job")));
}

}  // namespace
