/*
 * Checks what the main window shows, stores and logs from loading onward, from grids and captions
 * to saved switches and the printer list file. Loading reads the database, the ini, the stored
 * settings and the program folder, so a test puts these in place before openWindow() and looks at
 * the controls afterwards. Later changes are made through a control, a signal or a reload, and are
 * then checked in the grid, the stored setting or the log.
 */
#include "mainwindowfixture.h"

#include "platform/os/program.h"
#include "platform/settings/registry.h"
#include "platform/text/cp950.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/indextab.h"
#include "platform/ui/statuspanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kp::service {
namespace {

// Reads the stored value afresh on each call, so a test sees what was saved and not what a check
// box shows.
QString kp(const QString& key) { return settings::GetSetting(QStringLiteral("DO3"), QStringLiteral("KP"), key); }

TEST_F(MainWindowTest, LoadShowsPortsQueueHeadingsAndDataSource) {
    kitchenPort(QStringLiteral("K1A"), QStringLiteral("EPSONTM"), QStringLiteral("EPSON A"));
    kitchenPort(QStringLiteral("K2B"), QStringLiteral("PLIST"), QStringLiteral("EPSON B"));
    db->exec(QStringLiteral("INSERT INTO xxCODE (CodeType, Code, Dscp) VALUES ('KPTYPE', 'A', '熱炒')"));
    auto w = openWindow();

    EXPECT_EQ(w->windowTitle(), QStringLiteral("送廚服務"));
    // One heading row and the two ports; the queue grid below has one row, its heading, because
    // nothing is queued yet.
    ASSERT_EQ(w->fgKPort->Rows(), 3);
    EXPECT_EQ(w->fgKPort->TextMatrix(0, 3), QStringLiteral("印表機名稱"));
    EXPECT_EQ(w->fgKPort->TextMatrix(1, 1), QStringLiteral("K1A"));
    EXPECT_EQ(w->fgKPort->TextMatrix(2, 3), QStringLiteral("EPSON B"));
    EXPECT_TRUE(w->fgKPort->ColHidden(0));
    EXPECT_TRUE(w->fgKPort->ColHidden(7));
    EXPECT_EQ(w->fg1->Rows(), 1);
    const QStringList queueHeadings = {QStringLiteral("桌次序號"), QStringLiteral("點單時間"), QStringLiteral("桌次代號"),
                                       QStringLiteral("送廚出口"), QStringLiteral("列印單號")};
    for (int c = 0; c < 5; ++c) EXPECT_EQ(w->fg1->TextMatrix(0, c), queueHeadings[c]);
    EXPECT_EQ(w->fg1->ColWidth(2), 2100);
    EXPECT_EQ(w->fgKPType->TextMatrix(1, 1), QStringLiteral("熱炒"));
    EXPECT_EQ(w->tabPage->CurrTab(), 1);

    // The data source, never the connection string.
    const QString file = env.path(QStringLiteral("pos.db"));
    // The database file's path is shown in place of the connection string that opened it.
    EXPECT_EQ(w->txtDO3MDB->text(), file);
    EXPECT_EQ(w->lblStatus->toolTip(), file);
    EXPECT_EQ(w->lblStatus->text(), QStringLiteral("op01"));
    EXPECT_EQ(w->lblHead[1]->toolTip(), versionText());
    EXPECT_EQ(w->lblHead[0]->toolTip(), QString());  // no program file here
    EXPECT_EQ(w->lblHead[2]->text(), QStringLiteral("2024/03/07"));
    // The caption starts with a comma because the program file's date, which would come before it,
    // is empty here.
    EXPECT_EQ(w->elaMsg->Caption(), QStringLiteral(", 30秒後自動啟動.."));
    EXPECT_TRUE(w->isMinimized());
    EXPECT_FALSE(w->Timer1->isActive());
    // The delayed start presses Start 30 seconds after the set-up.
    EXPECT_TRUE(w->TimerStart->isActive());
    // In milliseconds, matching the 30 seconds that the caption announces.
    EXPECT_EQ(w->TimerStart->interval(), 30000);
    // isVisibleTo() asks whether the control would show if the window did, so the answer does not
    // depend on the window being minimized.
    EXPECT_TRUE(w->cmdStart->isVisibleTo(w.get()));
    EXPECT_FALSE(w->cmdStop->isVisibleTo(w.get()));
    EXPECT_FALSE(w->cmdSET->isVisibleTo(w.get()));
}

TEST_F(MainWindowTest, ProgramFileDateInTheHeadingAndTheStartNotice) {
    const QString program = programFolder + QStringLiteral("/kitchenprint");
    // The file has to exist before the window opens. It is written before its time is set, since
    // writing afterwards would replace the time with the current one.
    test::writeBytes(program, "program");
    QFile f(program);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Qt can change a file's time only while the file is open.
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)), QFileDevice::FileModificationTime));
    f.close();
    auto w = openWindow();
    EXPECT_EQ(w->lblHead[0]->toolTip(), QStringLiteral("檔案日期:2024/01/02 03:04:05"));
    EXPECT_EQ(w->elaMsg->Caption(), QStringLiteral("檔案日期:2024/01/02 03:04:05, 30秒後自動啟動.."));
    EXPECT_EQ(env.notifier.beeps, 2);
}

TEST_F(MainWindowTest, MessagePanelClickLogsThePrinterReport) {
    // Stands in for the real printer query: two results come back through the references and the
    // third is the returned text, empty here.
    printerReport = [](const QString& printer, QString& info, QString& jobs) {
        info = QStringLiteral("印表機: ") + printer;
        jobs = QStringLiteral("No Print Jobs!");
        return QStringLiteral("");
    };
    auto w = openWindow();
    // Opening the window may have written to the log already; removing the file lets the test
    // count exactly the lines of the click.
    QFile::remove(gLogFile);
    emit w->elaMsg->Click();
    const QStringList lines = log().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    // The returned text is logged first, and as it is empty nothing follows the arrow. The printer
    // information and its jobs take the next two lines.
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" => ")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" => 印表機: CPrinter")));
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral(" => No Print Jobs!")));
    EXPECT_EQ(w->elaMsg->Caption(), QString());
}

TEST_F(MainWindowTest, StandByModeCaptionAndNoStartUpTest) {
    // A small y is enough to switch the mode on.
    ini(QStringLiteral("StandByMode=y\r\n"));
    auto w = openWindow();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("單機備援送廚服務"));
    EXPECT_EQ(w->elaMsg->Caption(), QStringLiteral("單機備援列印作業"));
    EXPECT_FALSE(w->chkHello->isChecked());
    EXPECT_FALSE(w->chkHello->isVisibleTo(w.get()));
    EXPECT_EQ(w->settings.StandByPrinter, QStringLiteral("CPrinter"));
}

TEST_F(MainWindowTest, AlertQtyRewritesTheOrderLayoutSwitch) {
    // Both switches start as Y, so the test can tell the one that the parameter forces off from
    // the one it leaves alone.
    settings::SaveSetting(QStringLiteral("DO3"), QStringLiteral("KP"), QStringLiteral("KPortFORM"), QStringLiteral("Y"));
    settings::SaveSetting(QStringLiteral("DO3"), QStringLiteral("KP"), QStringLiteral("chkPrintKPortRED"), QStringLiteral("Y"));
    db->exec(QStringLiteral("INSERT INTO xxPARAM (ParamID, ParamValue) VALUES ('KPAlertQty', 'y')"));
    auto w = openWindow();
    EXPECT_FALSE(w->chkKPortForm->isChecked());
    EXPECT_FALSE(w->chkKPortForm->isVisibleTo(w.get()));
    // The forced value is saved as well, so the stored Y is lost and not merely hidden while the
    // parameter is set.
    EXPECT_EQ(kp(QStringLiteral("KPortFORM")), QStringLiteral("N"));
    EXPECT_TRUE(w->chkPrintKPortRED->isChecked());
    EXPECT_EQ(kp(QStringLiteral("chkPrintKPortRED")), QStringLiteral("Y"));
    w->chkPrintKPortRED->setChecked(false);  // the operator's click saves at once
    EXPECT_EQ(kp(QStringLiteral("chkPrintKPortRED")), QStringLiteral("N"));
}

TEST_F(MainWindowTest, PairsFollowEveryReloadOfThePortGrid) {
    kitchenPort(QStringLiteral("K1A"), QStringLiteral("EPSONTM"), QStringLiteral("EPSON A"));
    kitchenPort(QStringLiteral("K2A"), QStringLiteral("EPSONTM"), QStringLiteral("EPSON A"));
    kitchenPort(QStringLiteral("K3B"), QStringLiteral("EPSONTM"), QStringLiteral("\\\\srv\\q"));
    db->exec(QStringLiteral("INSERT INTO xxCODE (CodeType, Code, Dscp) VALUES ('KPType', 'A', '熱炒')"));
    auto w = openWindow();
    // K1A and K2A give the same department and printer and share one row; K3B adds none. The grid
    // has no heading, so the first pair is in row 0.
    ASSERT_EQ(w->fgPrinterDscp->Rows(), 1);
    EXPECT_EQ(w->fgPrinterDscp->FixedRows(), 0);
    EXPECT_EQ(w->fgPrinterDscp->TextMatrix(0, 0), QStringLiteral("熱炒-EPSON A"));
    EXPECT_EQ(w->fgPrinterDscp->TextMatrix(0, 1), QStringLiteral("EPSON A"));
    EXPECT_EQ(w->fgPrinterDscp->TextMatrix(0, 2), QStringLiteral("熱炒"));

    db->exec(QStringLiteral("UPDATE KPORT SET KPortName = 'EPSON C' WHERE KPort = 'K2A'"));
    // The reload builds the pairs again. With K2A on another printer the two ports no longer
    // coincide, so there are two rows, and the old pair is not listed twice.
    w->reloadKitchenPorts();
    ASSERT_EQ(w->fgPrinterDscp->Rows(), 2);
    EXPECT_EQ(w->fgPrinterDscp->TextMatrix(1, 0), QStringLiteral("熱炒-EPSON C"));
}

TEST_F(MainWindowTest, ServerPrinterListFromTheFolderPrinters) {
    for (const char* name : {"EPSON A", "自動列印", "Cute PDF", "廚房二"})
        QDir().mkpath(env.path(QStringLiteral("printers/")) + QString::fromUtf8(name));
    auto w = openWindow();
    const QByteArray written = test::readBytes(programFolder + QStringLiteral("/ServerPrinter.txt"));
    // The expected list starts from the spooler's own answer, so the test does not depend on the
    // order in which folders are listed.
    QStringList expected = printers->printers();
    expected.removeIf([](const QString& n) { return n.startsWith(QStringLiteral("自動")) || n.startsWith(QStringLiteral("Cute")); });
    // Makes sure that the two ordinary printers remain; otherwise two empty lists could match.
    EXPECT_EQ(expected.size(), 2);
    EXPECT_EQ(written, text::toAnsi(expected.join(u',') + QStringLiteral("\r\n")));
}

TEST_F(MainWindowTest, OperationLogRows) {
    auto w = openWindow();
    // One second later than the fixture's 14:05:09, which shows that the row takes its time when
    // it is written and not when the window opened.
    env.clock.advance(1000);
    w->WriteFGLog(QStringLiteral("參數設定"), QStringLiteral("HideTimeMark=N"));
    ASSERT_EQ(w->fgLog->Rows(), 2);
    EXPECT_EQ(w->fgLog->TextMatrix(0, 2), QStringLiteral("            作業訊息"));
    EXPECT_EQ(w->fgLog->TextMatrix(1, 0), QStringLiteral("2024/03/07 14:05:10"));
    EXPECT_EQ(w->fgLog->TextMatrix(1, 1), QStringLiteral("參數設定"));
    EXPECT_EQ(w->fgLog->TextMatrix(1, 2), QStringLiteral("HideTimeMark=N"));
    // The time column shows its whole time stamp.
    const QAbstractItemView* view = w->fgLog;
    EXPECT_GE(w->fgLog->columnWidth(0), view->sizeHintForColumn(0));
}

}  // namespace
}  // namespace kp::service
