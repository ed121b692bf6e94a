// The one-minute printer check's file, with the printer state the service
// asks (QueryPrinterState on the process spooler).

#include "service/printerproblems.h"

#include "foundation/printerstatus.h"
#include "platform/spool/folderspooler.h"
#include "platform/text/cp950.h"
#include "support/downserverspooler.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>

namespace kp::service {
namespace {

// While the server does not answer, every pair holds up its work, a printer
// the server would not have listed too; once it answers, the printers speak
// for themselves again (idle: no file).
TEST(PrinterProblems, WhileThePrintServerDoesNotAnswerEveryPairSaysSo) {
    test::TestEnv env;
    QDir().mkpath(env.path(QStringLiteral("printers/P1")));
    QDir().mkpath(env.path(QStringLiteral("printers/P2")));
    spool::FolderSpooler folders(env.path(QStringLiteral("printers")));
    test::DownServerSpooler server(folders);
    const std::vector<PrinterPair> pairs{{QStringLiteral("熱炒-P1"), QStringLiteral("P1"), QStringLiteral("熱炒")},
                                         {QStringLiteral("B-P2"), QStringLiteral("P2"), QStringLiteral("B")},
                                         {QStringLiteral("C-P9"), QStringLiteral("P9"), QStringLiteral("C")}};
    const QString file = env.path(QStringLiteral("KP_ERR_20240315.TXT"));
    const auto state = [](const QString& printer) { return QueryPrinterState(printer); };

    server.down = true;
    rebuildPrinterProblemFile(file, pairs, state);
    EXPECT_EQ(test::readBytes(file), text::toAnsi(QStringLiteral("熱炒-P1出單機發生錯誤:列印伺服器無法連線\r\n"
                                                                 "B-P2出單機發生錯誤:列印伺服器無法連線\r\n"
                                                                 "C-P9出單機發生錯誤:列印伺服器無法連線\r\n")));
    server.down = false;
    rebuildPrinterProblemFile(file, pairs, state);
    EXPECT_FALSE(QFile::exists(file));
}

}  // namespace
}  // namespace kp::service
