// The operator's actions on the main window: the handlers called as the
// buttons call them, with the busy guard, the pick list and the question.

#include "guardwatchingnotifier.h"
#include "loopwindow.h"
#include "slipworld.h"

#include "foundation/dbconnect.h"
#include "foundation/windows/picklistdialog.h"
#include "foundation/globals.h"
#include "foundation_ui/modaldriver.h"
#include "platform/core/error.h"
#include "platform/printdoc/printcontrol.h"
#include "platform/ui/display.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/indextab.h"
#include "platform/ui/statuspanel.h"
#include "service/operatoractions.h"

#include <QDir>
#include <QPushButton>
#include <gtest/gtest.h>

namespace kp::service {
namespace {

using Answer = render::RecordingKPortRenderer::Answer;

// Runs the main window's button handlers and checks their effect on the database, the grids, the
// logs and the printers' folders. A test first adds its kitchen ports to t.world, then opens the
// window, which loads them into its grids, selects a port where one is needed, and clicks a button
// or calls its handler. Handlers that ask for a printer block in the pick list, so they run inside
// withPick, which answers it; the question that follows takes its reply from the notifier. The
// busy guard must be free whenever a box is open and after the handler returns.
class ActionsWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ui::setDisplayAvailableForTesting(true);  // the pick list is driven as shown
        // A printer is a folder under the spooler's root. The name with outer spaces and a quote
        // is there for the test that checks trimming and quoting.
        for (const QString& p : {QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral(" O'Neil ")})
            QDir().mkpath(t.printers->root() + u'/' + p);
    }
    // Drops the forced answer, so that it does not reach tests outside this fixture.
    void TearDown() override { ui::setDisplayAvailableForTesting(std::nullopt); }

    MainWindow& open() {
        MainWindow& w = t.open();
        w.TimerStart->setInterval(0);  // no delayed start in the middle of a test
        return w;
    }
    // Selects the kitchen-port grid row of `port`.
    void selectPort(MainWindow& w, const QString& port) { w.fgKPort->setRow(w.fgKPort->FindRow(port, 1, 1)); }
    // Reads the table and not the grid, so a test can tell what was stored from what is shown.
    // Entries look like "K1=P1", in port order.
    QStringList portPrinters() {
        QStringList out;
        db::Recordset rs = requireCN().query(QStringLiteral("SELECT KPort, KPortName FROM KPORT ORDER BY KPort"));
        for (; !rs.eof(); rs.moveNext()) out << rs.field(0).text() + u'=' + rs.field(1).text();
        return out;
    }
    // Pass 1 as `from` to skip a heading row, or 0 for a grid whose first row is already data, as
    // fgPrinterDscp is read below.
    static QStringList column(const ui::FlexGrid& g, int col, int from) {
        QStringList out;
        for (int r = from; r < g.Rows(); ++r) out << g.TextMatrix(r, col);
        return out;
    }
    // Counts the files in the printer's folder whose name holds the test slip's title, so other
    // jobs there are not counted.
    int slips(const char* printer) const {
        return static_cast<int>(QDir(t.printers->root() + u'/' + QLatin1String(printer))
                                    .entryList({QStringLiteral("*印表服務啟動測試*")}, QDir::Files)
                                    .size());
    }
    // Runs `action` while the pick list waits; `pick` names the printer to
    // pick, or nothing to cancel.
    void withPick(const std::optional<QString>& pick, const std::function<void()>& action) {
        // The driver has to exist before the action runs, because the action does not return until
        // the list is closed. The window is looked up by a function, as it may not be there yet.
        test::ModalDriver driver([] { return pickListDialog().window(); }, [pick](QWidget* win) {
            ui::FlexGrid& list = pickListDialog().fgCode();
            if (!pick) {
                win->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
                return;
            }
            // The search starts at row 1, below the heading, in column 1, and needs the name as
            // the list holds it, outer spaces included.
            list.setRow(list.FindRow(*pick, 1, 1));
            QTest::keyClick(&list, Qt::Key_Return);
        });
        action();
    }

    test::LoopWindow t;
};

TEST_F(ActionsWindow, ReprintWritesTheMarkIntoTheQueueAndTheRound) {
    t.world.kitchenPort(QStringLiteral("K1"), QStringLiteral("EPSONTM"), QStringLiteral("K1"));
    const qint64 rno = t.world.item(QStringLiteral("A1"), QStringLiteral("12:00:00"), QStringLiteral("K1"),
                                    QStringLiteral("炒飯"), QStringLiteral("0012"));
    MainWindow& w = open();
    // The renderer's answer is success, number 12 and the one row it read. As a mark the number
    // has four digits, 0012.
    t.tm.byDefault = {true, 12, render::RowsRead::of({rno})};
    // Opening the window has already selected the first round, so the click has something to
    // reprint.
    ASSERT_EQ(w.fg1->Row(), 1);

    w.cmdPrintRow->click();  // hidden until a Stop, but wired

    ASSERT_EQ(t.tm.calls.size(), 1u);
    EXPECT_EQ(t.tm.calls[0].pvPrinter, QStringLiteral("K1"));
    EXPECT_EQ(w.fg1->TextMatrix(1, 4), QStringLiteral("0012"));
    EXPECT_EQ(t.world.markOf(rno), QStringLiteral("0012"));
    EXPECT_EQ(t.logGrid(), QStringLiteral("K1送廚|K1列印OK:A1-12:00:00"));
    EXPECT_FALSE(w.busy.held());
}

TEST_F(ActionsWindow, ButtonsAreRefusedWhileTheServiceWorks) {
    t.world.kitchenPort(QStringLiteral("K1"), QStringLiteral("EPSONTM"), QStringLiteral("K1"));
    t.world.item(QStringLiteral("A1"), QStringLiteral("12:00:00"), QStringLiteral("K1"));
    MainWindow& w = open();
    selectPort(w, QStringLiteral("K1"));
    {
        // Holds the guard as a running tick does, until the block ends. The handlers are called
        // directly and must turn back on their own.
        auto tick = w.busy.takeQuietly();
        w.actions->cmdPrintRow_Click();
        w.actions->cmdTestPrinter_Click();
        w.actions->cmdPrintTest_Click();
        // No pick list is shown: the test would wait for it.
        w.actions->cmdChangePrinter_Click();
        w.actions->cmdSetKportPrinter_Click();
    }
    EXPECT_TRUE(t.tm.calls.empty());
    EXPECT_EQ(slips("K1"), 0);
    // The names are matched as the handlers log them: the two printer-changing ones carry the
    // form's prefix, the other three do not.
    for (const char* action : {"cmdPrintRow_Click", "cmdTestPrinter_Click", "cmdPrintTest_Click",
                               "fmGaldrum_cmdChangePrinter_Click", "fmGaldrum_cmdSetKportPrinter_Click"})
        EXPECT_TRUE(t.world.textLog().contains(QStringLiteral("服務作業進行中, 不執行: ") + QLatin1String(action)))
            << action;
}

TEST_F(ActionsWindow, ReprintErrorIsReportedWithTheServiceFree) {
    t.world.kitchenPort(QStringLiteral("K1"), QStringLiteral("EPSONTM"), QStringLiteral("K1"));
    t.world.item(QStringLiteral("A1"), QStringLiteral("12:00:00"), QStringLiteral("K1"));
    MainWindow& w = open();
    // The error comes out of the renderer, in the middle of the handler's work, while the guard is
    // taken.
    t.tm.decide = [](const render::RecordingKPortRenderer::Call&) -> Answer {
        throw Error(err::PrinterError, QStringLiteral("printer on fire"));
    };
    // Notes for each box whether the guard was held while it was open. False means it was released
    // before the operator was asked to read anything.
    GuardWatchingNotifier boxes(w.busy);
    w.actions->cmdPrintRow_Click();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.heldDuringBox, std::vector<bool>{false});
    EXPECT_TRUE(t.world.errorLog().contains(QStringLiteral("處理程序: (cmdPrintRow_Click)")));
    // No mark is shown, since the ticket did not print.
    EXPECT_EQ(w.fg1->TextMatrix(1, 4), QString());
}

TEST_F(ActionsWindow, FailedTestSlipIsReportedWithTheServiceFree) {
    t.world.kitchenPort(QStringLiteral("K1"), QStringLiteral("EPSONTM"), QStringLiteral("P1"));
    MainWindow& w = open();
    test::RefusingSpooler refusing(*t.printers, QStringLiteral("P1"));
    // The control is exchanged after opening, so the window's own handlers print through the
    // spooler that refuses P1.
    w.vsp = std::make_unique<printdoc::PrintControl>(
        refusing, printdoc::PrinterProfiles(t.world.env.path(QStringLiteral("profiles.ini"))));
    GuardWatchingNotifier boxes(w.busy);

    selectPort(w, QStringLiteral("K1"));
    w.actions->cmdTestPrinter_Click();
    w.actions->cmdPrintTest_Click();
    // Start's start-up slip: its box waits until Start is done.
    t.start();
    // One box from the single-port test and one from the test of all printers. The third, from the
    // start, shows up when the events are processed, which is why three values are compared below.
    EXPECT_EQ(boxes.boxes.size(), 2u);
    t.processQtEvents();

    // A waiting box never holds the kitchen's printing back.
    EXPECT_EQ(boxes.heldDuringBox, (std::vector<bool>{false, false, false}));
    // The failed slip does not keep the service from starting.
    EXPECT_TRUE(w.Timer1->isActive());
    EXPECT_TRUE(t.world.errorLog().contains(QStringLiteral("處理程序: (fmGaldrum_KPWPOrderI)")));
    EXPECT_FALSE(w.vsp->IsDocOpen());
}

TEST(ActionsStartUp, StartPrintsTheStartUpSlipsUnlessTicketsGoOutRaw) {
    // Empty leaves KPPrintESC unset. The lower-case "y" shows that the setting is accepted in that
    // case too.
    for (const char* esc : {"", "y"}) {
        SCOPED_TRACE(esc);
        test::LoopWindow t;
        for (const QString& p : {QStringLiteral("P1"), QStringLiteral("P2")}) QDir().mkpath(t.printers->root() + u'/' + p);
        if (*esc) t.world.param(QStringLiteral("KPPrintESC"), QString::fromLatin1(esc));
        t.world.kitchenPort(QStringLiteral("K1"), QStringLiteral("EPSONTM"), QStringLiteral("P1"));
        // P2 serves K2 and K3. K2 comes first and its type gets no slip, so P2 prints none
        // although K3 has the same type as K1.
        t.world.kitchenPort(QStringLiteral("K2"), QStringLiteral("PLIST58"), QStringLiteral("P2"));
        t.world.kitchenPort(QStringLiteral("K3"), QStringLiteral("EPSONTM"), QStringLiteral("P2"));
        MainWindow& w = t.open();
        t.start();

        const auto slipsOn = [&t](const char* printer) {
            return QDir(t.printers->root() + u'/' + QLatin1String(printer))
                .entryList({QStringLiteral("*印表服務啟動測試*")}, QDir::Files)
                .size();
        };
        const bool printed = !*esc;
        EXPECT_EQ(slipsOn("P1"), printed ? 1 : 0);
        EXPECT_EQ(slipsOn("P2"), 0);  // its first port is not a receipt port
        QStringList listed;
        for (int r = 1; r < w.fgPrinterList->Rows(); ++r) listed << w.fgPrinterList->TextMatrix(r, 0);
        // P2 is listed even though it got no slip; with raw tickets the list stays empty.
        EXPECT_EQ(listed, printed ? QStringList({QStringLiteral("P1"), QStringLiteral("P2")}) : QStringList());
        EXPECT_EQ(t.logGrid().contains(QStringLiteral("啟動測試|P1廚房印表機")), printed);

        // The single-port test does not look at the raw-ticket setting.
        w.fgKPort->setRow(1);
        w.cmdTestPrinter->click();
        // One more than the start left: 1 + 1 = 2 normally, 0 + 1 = 1 with raw tickets.
        EXPECT_EQ(slipsOn("P1"), printed ? 2 : 1);
    }
}

TEST_F(ActionsWindow, AllPrinterTestEndsOnTheLogTab) {
    MainWindow& w = open();
    w.cmdPrintTest->click();  // no kitchen port at all
    EXPECT_EQ(w.tabPage->CurrTab(), 2);
    EXPECT_EQ(w.vsp->document(), nullptr);
}

TEST_F(ActionsWindow, SinglePortTestNeedsASelectedPort) {
    MainWindow& w = open();
    // No row is selected after opening, so the handler stops at the notice and draws nothing.
    w.actions->cmdTestPrinter_Click();
    EXPECT_EQ(w.elaMsg->Caption(), QStringLiteral("請先點選要測試的印表機.."));
    EXPECT_EQ(w.vsp->document(), nullptr);
}

TEST_F(ActionsWindow, ReplacingAPrinterMovesEveryPortOnIt) {
    t.world.kitchenPort(QStringLiteral("K1"), QStringLiteral("EPSONTM"), QStringLiteral("P1"));
    t.world.kitchenPort(QStringLiteral("K2"), QStringLiteral("EPSONTM"), QStringLiteral("P2"));
    t.world.kitchenPort(QStringLiteral("K3"), QStringLiteral("PLIST"), QStringLiteral("P1"));
    MainWindow& w = open();
    // Another workstation changed a port meanwhile.
    t.world.exec(QStringLiteral("UPDATE KPORT SET PrintItem = 'Y' WHERE KPort = 'K2'"));
    // K3 only tells which printer is to be replaced. K1 is on P1 as well and has to move along; K2
    // on P2 must stay.
    selectPort(w, QStringLiteral("K3"));
    GuardWatchingNotifier boxes(w.busy);
    boxes.answers = {mb::Yes};

    withPick(QStringLiteral(" O'Neil "), [&] { w.cmdChangePrinter->click(); });

    ASSERT_EQ(boxes.boxes.size(), 1u);
    // The question shows the name as picked, with its outer spaces; they are trimmed when it is
    // stored.
    EXPECT_EQ(boxes.boxes[0], QStringLiteral("要將所有送到P1印表機的工作改送到 O'Neil 去印, 確定嗎?"));
    EXPECT_EQ(boxes.heldDuringBox, std::vector<bool>{false});
    // The name is written trimmed, its quote intact.
    EXPECT_EQ(portPrinters(), (QStringList{QStringLiteral("K1=O'Neil"), QStringLiteral("K2=P2"),
                                           QStringLiteral("K3=O'Neil")}));
    EXPECT_EQ(column(*w.fgKPort, 3, 1), (QStringList{QStringLiteral("O'Neil"), QStringLiteral("P2"),
                                                     QStringLiteral("O'Neil")}));
    // The Y was written to the table after the window had loaded, so it can be seen here only if
    // the grid was read again after the change.
    EXPECT_EQ(w.fgKPort->TextMatrix(2, 5), QStringLiteral("Y"));
    // Two ports share O'Neil but it is listed once, and P1 is gone as no port uses it now.
    EXPECT_EQ(column(*w.fgPrinterDscp, 1, 0), (QStringList{QStringLiteral("O'Neil"), QStringLiteral("P2")}));
    EXPECT_EQ(t.world.env.clock.sleeps.back(), 100);
    EXPECT_FALSE(w.busy.held());
}

TEST_F(ActionsWindow, GivingOnePortAnotherPrinter) {
    t.world.kitchenPort(QStringLiteral("K1"), QStringLiteral("EPSONTM"), QStringLiteral("P1"));
    // Both ports start on P1, so a change that went by printer and not by port would move K1 too.
    t.world.kitchenPort(QStringLiteral("K2"), QStringLiteral("EPSONTM"), QStringLiteral("P1"));
    MainWindow& w = open();
    selectPort(w, QStringLiteral("K2"));
    GuardWatchingNotifier boxes(w.busy);
    boxes.answers = {mb::Yes};

    withPick(QStringLiteral("P2"), [&] { w.cmdSetKportPrinter->click(); });

    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0], QStringLiteral("要將出菜口K2的出菜單改送到P2去印, 確定嗎?"));
    EXPECT_EQ(portPrinters(), (QStringList{QStringLiteral("K1=P1"), QStringLiteral("K2=P2")}));
    EXPECT_EQ(column(*w.fgKPort, 3, 1), (QStringList{QStringLiteral("P1"), QStringLiteral("P2")}));
    // P1 stays in the list because K1 still prints there.
    EXPECT_EQ(column(*w.fgPrinterDscp, 1, 0), (QStringList{QStringLiteral("P1"), QStringLiteral("P2")}));
}

TEST_F(ActionsWindow, CancelledPickOrNoChangesNothing) {
    t.world.kitchenPort(QStringLiteral("K1"), QStringLiteral("EPSONTM"), QStringLiteral("P1"));
    MainWindow& w = open();
    selectPort(w, QStringLiteral("K1"));
    GuardWatchingNotifier boxes(w.busy);
    // Two replies, one for each handler that gets as far as its question.
    boxes.answers = {mb::No, mb::No};

    withPick(std::nullopt, [&] { w.actions->cmdChangePrinter_Click(); });
    withPick(std::nullopt, [&] { w.actions->cmdSetKportPrinter_Click(); });
    // Checked before the next picks: a cancelled list must end the action without a question,
    // leaving both replies unused.
    EXPECT_TRUE(boxes.boxes.empty());
    withPick(QStringLiteral("P2"), [&] { w.actions->cmdChangePrinter_Click(); });
    withPick(QStringLiteral("P2"), [&] { w.actions->cmdSetKportPrinter_Click(); });
    EXPECT_EQ(boxes.boxes.size(), 2u);

    // Table and grid are checked apart, since a refused change could still show in one of them.
    EXPECT_EQ(portPrinters(), QStringList{QStringLiteral("K1=P1")});
    EXPECT_EQ(w.fgKPort->TextMatrix(1, 3), QStringLiteral("P1"));
}

TEST_F(ActionsWindow, PrinterButtonsWithoutASelectedRowOnlyShowANotice) {
    MainWindow& w = open();
    w.actions->cmdChangePrinter_Click();
    EXPECT_EQ(w.elaMsg->Caption(), QStringLiteral("請先選擇有問題的印表機"));
    w.actions->cmdSetKportPrinter_Click();
    EXPECT_EQ(w.elaMsg->Caption(), QStringLiteral("請先選擇出菜口"));
    // The list may not have been created at all, in which case window() is null; that counts as
    // not shown. No driver is waiting here to close it.
    EXPECT_EQ(pickListDialog().window() ? pickListDialog().window()->isVisible() : false, false);
}

TEST_F(ActionsWindow, EditModeCancelsTheDelayedStartAndChecksTypedPrinters) {
    t.world.kitchenPort(QStringLiteral("K1"), QStringLiteral("EPSONTM"), QStringLiteral("P1"));
    // Opened without the fixture's open(), which alters the delayed start this test needs to see
    // running.
    MainWindow& w = t.open();
    ASSERT_TRUE(w.TimerStart->isActive());
    // The typed names are checked against this list, so P2 is accepted and the port's present P1
    // plays no part.
    t.tm.installed = {QStringLiteral("P2")};

    w.cmdSET->click();
    EXPECT_EQ(w.fgKPort->Editable(), ui::FlexGrid::flexEDKbd);
    EXPECT_EQ(w.cmdSET->text(), QStringLiteral("設定完成"));
    EXPECT_FALSE(w.cmdTestPrinter->isHidden());
    EXPECT_FALSE(w.TimerStart->isActive());

    struct Case {
        int col;
        const char* text;
        bool refused;
    };
    // Column 3 holds the printer. An empty name is allowed there, and the same unknown name passes
    // in column 2, which is not checked.
    for (const Case& c : {Case{3, "NOPE", true}, Case{3, "P2", false}, Case{3, "", false}, Case{2, "NOPE", false}}) {
        SCOPED_TRACE(std::string(c.text) + " in column " + std::to_string(c.col));
        w.elaMsg->setCaption({});
        bool cancel = false;
        // The handler refuses by setting `cancel` through the signal's reference. It starts as
        // false for each case, and the caption is cleared too, so an earlier refusal cannot pass
        // for a new one.
        emit w.fgKPort->ValidateEdit(1, c.col, QString::fromLatin1(c.text), cancel);
        EXPECT_EQ(cancel, c.refused);
        EXPECT_EQ(w.elaMsg->Caption(),
                  c.refused ? QStringLiteral("印表機沒有安裝:") + QLatin1String(c.text) : QString());
    }

    // The same handler leaves the edit mode again: it locks the grid, restores the button's text
    // and hides the test button.
    w.actions->cmdSET_Click();
    EXPECT_EQ(w.fgKPort->Editable(), ui::FlexGrid::flexEDNone);
    EXPECT_EQ(w.cmdSET->text(), QStringLiteral("更改設定"));
    EXPECT_TRUE(w.cmdTestPrinter->isHidden());
    // A minute goes by on the test clock, and the start button is still showing, so the service
    // has not started.
    t.world.env.clock.advance(60000);
    EXPECT_FALSE(w.cmdStart->isHidden());  // leaving the edit mode does not re-arm the start
}

}  // namespace
}  // namespace kp::service
