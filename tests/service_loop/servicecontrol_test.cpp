// Start, Stop, the delayed start and the service tick on the main window,
// with the injected clock and a recording renderer.

#include "loopwindow.h"

#include "foundation/globals.h"
#include "foundation/textlog.h"
#include "platform/core/error.h"
#include "platform/os/paths.h"
#include "platform/settings/registry.h"
#include "platform/text/cp950.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/statuspanel.h"
#include "service/servicecontrol.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <gtest/gtest.h>

namespace kp::service {
namespace {

using test::LoopWindow;
using Answer = render::RecordingKPortRenderer::Answer;

// Shown as far as the service decides: not hidden (the button's tab may not
// be the current one).
bool shown(QWidget* w, QWidget*) { return !w->isHidden(); }

// The clock is moved by hand, so the limit is tested to the millisecond: at 29999 ms (999 ms with
// StandByMode=y) Start must still be showing, and one more millisecond must press it. TimerStart
// has to be inactive afterwards, or the service would be started again after the next delay. The
// log grid is compared whole, so a second run of Start would show up as an extra line.
TEST(ServiceControl, DelayedStartPressesStartOnce) {
    struct Case {
        const char* ini;
        int ms;
    };
    for (const Case& c : {Case{"", 30000}, Case{"StandByMode=y\r\n", 1000}}) {
        SCOPED_TRACE(c.ini);
        LoopWindow t;
        t.ini(QString::fromLatin1(c.ini));
        MainWindow& w = t.open();
        t.world.env.clock.advance(c.ms - 1);
        EXPECT_TRUE(shown(w.cmdStart, &w));
        t.world.env.clock.advance(1);
        EXPECT_FALSE(shown(w.cmdStart, &w));
        EXPECT_TRUE(shown(w.cmdStop, &w));
        EXPECT_FALSE(w.TimerStart->isActive());
        EXPECT_TRUE(w.Timer1->isActive());
        EXPECT_EQ(w.Timer1->interval(), 1000);
        EXPECT_TRUE(w.isMinimized());
        EXPECT_EQ(t.logGrid(), QStringLiteral("參數設定|HideTimeMark=N"));
        EXPECT_TRUE(t.world.textLog().contains(QStringLiteral("=> TimerStart_Timer")));
    }
}

// Nothing here calls runTicks, so the print can only come from the scan that Start itself makes.
// The grid already has two rows after open, the heading and the queued round. The renderer answers
// with ticket number 3, which has to reach both the grid and the database as the four-digit mark
// 0003.
TEST(ServiceControl, FirstScanPrintsWhatTheSetUpQueued) {
    LoopWindow t;
    t.world.kitchenPort(QStringLiteral("K1"), QStringLiteral("EPSONTM"), QStringLiteral("K1"));
    const qint64 rno = t.world.item(QStringLiteral("A1"), QStringLiteral("12:00:00"), QStringLiteral("K1"));
    t.tm.byDefault = {true, 3, render::RowsRead::of({rno})};
    MainWindow& w = t.open();
    EXPECT_EQ(w.fg1->Rows(), 2);
    EXPECT_EQ(w.fg1->Row(), 1);
    t.start();
    EXPECT_EQ(w.fg1->TextMatrix(1, 4), QStringLiteral("0003"));
    EXPECT_EQ(t.world.markOf(rno), QStringLiteral("0003"));
    EXPECT_EQ(t.ticks, 0);  // the ticks begin after the first scan
}

// A cycle that is no whole number of ticks is rounded up, and the count begins anew after each
// poll. With 2.5 the polls fall on ticks 3, 6, 9, 12 and 15; carrying the half tick over would
// give 3, 5, 8 and so on.
TEST(ServiceControl, PollsEveryCycleTimeTicksAndTimesTicksFromTheEnd) {
    struct Case {
        double cycle;
        QList<int> pollingTicks;  // of the first 15
    };
    for (const Case& c : {Case{1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}}, Case{2.5, {3, 6, 9, 12, 15}},
                          Case{15, {15}}}) {
        SCOPED_TRACE(c.cycle);
        LoopWindow t;
        MainWindow& w = t.open();
        w.settings.KPCycleTime = c.cycle;
        t.start();
        QList<int> polled;
        for (int tick = 1; tick <= 15; ++tick) {
            // A fresh order before each tick gives a poll something new to add, so a grown grid is
            // the sign that this tick polled. No port K9 is set up in this test.
            t.world.item(QStringLiteral("A%1").arg(tick), QStringLiteral("12:00:00"), QStringLiteral("K9"));
            const int before = w.fg1->Rows();
            t.runTicks(1);
            if (w.fg1->Rows() > before) polled << tick;
        }
        EXPECT_EQ(polled, c.pollingTicks);
    }
}

// The wait is counted from the end of a tick, not from its beginning. The first tick begins at
// 1000 ms and pauses for 200 ms, so the next is due at 2200 ms. Counted from the beginning it
// would come at 2000 ms, inside the 999 ms step that must bring no tick.
TEST(ServiceControl, NextTickComesASecondAfterTheLastOneEnded) {
    LoopWindow t;
    MainWindow& w = t.open();
    w.settings.KPCycleTime = 1;
    t.start();
    const QDateTime started = t.world.env.clock.now();
    t.runTicks(1);
    // The tick polled: the notice pauses 0.2 s; the queue is empty, so the
    // dispatcher does not sleep.
    EXPECT_EQ(w.lblMode->text(), QStringLiteral("檢查點單.."));
    // Puts the clock exactly where the tick ended, so that the two steps below measure only the
    // wait between ticks.
    t.world.env.clock.setNow(started.addMSecs(1000 + 200));
    const int before = t.ticks;
    t.world.env.clock.advance(999);
    EXPECT_EQ(t.ticks, before);
    t.world.env.clock.advance(1);
    EXPECT_EQ(t.ticks, before + 1);
}

// A failed poll is recorded during the tick, but its box opens only when the Qt events are
// processed afterwards. While that box is open the busy hold must be free and the timer running,
// otherwise an unattended message would keep the kitchen from printing.
TEST(ServiceControl, BoxRaisedByATickWaitsForTheTickAndIsNotRepeatedWhileOpen) {
    LoopWindow t;
    t.world.kitchenPort(QStringLiteral("K1"), QStringLiteral("EPSONTM"), QStringLiteral("K1"));
    t.tm.byDefault = {true, 5, {}};
    MainWindow& w = t.open();
    t.start();
    RecordingNotifier& boxes = t.world.env.notifier;
    boxes.display = true;  // as on a screen: a box waits for someone
    // Takes the text of boxes that are not displayed and writes it to the text log, which is how
    // the second failure can be counted below. The sink is set through a free function, not on the
    // window, so it is cleared again once the box has closed.
    setHeadlessBoxSink([](const QString& text) { WriteLog(text); });
    const auto failedPolls = [&t] { return t.world.errorLog().count(QStringLiteral("處理程序: (fmGaldrum_AddFG1)")); };

    t.world.exec(QStringLiteral("ALTER TABLE ORDERI RENAME TO ORDERI_OFF"));  // the database briefly away
    // The cycle time is left at its default here, and four ticks must contain exactly one poll.
    // The failure counts of 1 and then 2 rest on that, so another default cycle would call for
    // another number of ticks.
    t.runTicks(4);
    EXPECT_EQ(failedPolls(), 1);  // recorded at once
    EXPECT_TRUE(boxes.boxes.empty());

    bool heldWhileOpen = true;
    bool timerWhileOpen = false;
    qint64 added = 0;
    // Runs while the box is open. The results are kept in locals and checked after the box has
    // closed, and the table gets its name back before the new order is added, because that insert
    // needs ORDERI.
    boxes.whileOpen = [&](const RecordingNotifier::Box&) {
        heldWhileOpen = w.busy.held();
        timerWhileOpen = w.Timer1->isActive();
        t.runTicks(4);  // fails again: recorded, logged, no second box
        t.world.exec(QStringLiteral("ALTER TABLE ORDERI_OFF RENAME TO ORDERI"));
        added = t.world.item(QStringLiteral("A2"), QStringLiteral("12:10:00"), QStringLiteral("K1"));
        t.runTicks(4);  // the kitchen prints while the box waits
    };
    t.processQtEvents();
    setHeadlessBoxSink({});

    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_TRUE(boxes.boxes[0].prompt.contains(QStringLiteral("fmGaldrum_AddFG1")));
    EXPECT_FALSE(heldWhileOpen);
    EXPECT_TRUE(timerWhileOpen);
    // Two failures are in the error log, but there was one box, and the text log holds the message
    // once, from the failure that got no box.
    EXPECT_EQ(failedPolls(), 2);
    EXPECT_EQ(t.world.textLog().count(QStringLiteral("處理程序: (fmGaldrum_AddFG1)")), 1);
    EXPECT_EQ(t.world.markOf(added), QStringLiteral("0005"));
}

// The date is fixed in the name, so both tests that use this path depend on the test world
// standing at 2024-03-15.
QString problemFile() { return os::mapWindowsPath(QStringLiteral("C:\\RU35\\EXE\\KP_ERR_20240315.TXT")); }

// The printers are queried on the 60th tick and not before. The file gets one line for each port
// whose printer reports a state, so P1 appears twice, for K1A and K2B, and K3A on P2 not at all.
TEST(ServiceControl, PrinterProblemFileEverySixtyTicks) {
    LoopWindow t;
    QDir().mkpath(os::mapWindowsPath(QStringLiteral("C:\\RU35\\EXE")));
    // Only type A has a description. K1A is therefore reported as 熱炒, while K2B, whose letter has
    // no entry, is reported by the bare letter B.
    t.world.exec(QStringLiteral("INSERT INTO xxCODE (CodeType, Code, Dscp) VALUES ('KPType', 'A', '熱炒')"));
    t.world.kitchenPort(QStringLiteral("K1A"), QStringLiteral("EPSONTM"), QStringLiteral("P1"));
    t.world.kitchenPort(QStringLiteral("K2B"), QStringLiteral("EPSONTM"), QStringLiteral("P1"));
    t.world.kitchenPort(QStringLiteral("K3A"), QStringLiteral("EPSONTM"), QStringLiteral("P2"));
    t.printerStates[QStringLiteral("P1")] = QStringLiteral("離線  ");
    t.open();
    t.start();

    t.runTicks(59);
    EXPECT_FALSE(QFile::exists(problemFile()));
    EXPECT_EQ(t.printerStateCalls, 0);
    t.runTicks(1);
    // Compares bytes, so the code page, the CRLF line ends, the order of the ports and the two
    // trailing blanks of the state text are all part of the expected result.
    EXPECT_EQ(test::readBytes(problemFile()),
              text::toAnsi(QStringLiteral("熱炒-P1出單機發生錯誤:離線  \r\nB-P1出單機發生錯誤:離線  \r\n")));

    // All healthy at the next check: the file goes.
    t.printerStates.clear();
    t.runTicks(60);
    EXPECT_FALSE(QFile::exists(problemFile()));
}

TEST(ServiceControl, NoCheckPrinterLeavesTheFileAlone) {
    LoopWindow t;
    t.ini(QStringLiteral("NoCheckPrinter=Y\r\n"));
    test::writeBytes(problemFile(), "old");
    t.world.kitchenPort(QStringLiteral("K1A"), QStringLiteral("EPSONTM"), QStringLiteral("P1"));
    t.open();
    t.start();
    // Two full periods of 60 ticks, so a counter that restarts at each one ends on 0. The printers
    // are never queried, and an existing file is neither rewritten nor deleted.
    t.runTicks(120);
    EXPECT_EQ(t.printerStateCalls, 0);
    EXPECT_EQ(test::readBytes(problemFile()), QByteArray("old"));
    EXPECT_EQ(t.w->service->tick().checkCounter(), 0);  // the count restarted all the same
}

TEST(ServiceControl, StopShowsTheStoppedState) {
    for (const char* canRePrint : {"Y", "N"}) {
        SCOPED_TRACE(canRePrint);
        LoopWindow t;
        t.ini(QStringLiteral("CanRePrint=") + QLatin1String(canRePrint) + QStringLiteral("\r\n"));
        MainWindow& w = t.open();
        t.start();
        // Drops the pauses recorded during Start, so that the list below holds only the one-second
        // pause made by Stop.
        t.world.env.clock.sleeps.clear();
        w.cmdStop->click();
        EXPECT_EQ(w.Timer1->interval(), 0);
        EXPECT_EQ(t.world.env.clock.sleeps, std::vector<qint64>{1000});
        EXPECT_EQ(w.lblMode->text(), QStringLiteral("STOP"));
        EXPECT_TRUE(shown(w.cmdStart, &w));
        EXPECT_FALSE(shown(w.cmdStop, &w));
        EXPECT_TRUE(shown(w.cmdPrintTest, &w));
        EXPECT_TRUE(shown(w.cmdChangePrinter, &w));
        // The reprint button is the one button here that depends on the setting; the test and
        // change printer buttons come back in both cases.
        EXPECT_EQ(shown(w.cmdPrintRow, &w), QLatin1String(canRePrint) == QLatin1String("Y"));
        const int ticks = t.ticks;
        // Ten seconds would be enough for several ticks if the timer were still running in any
        // form.
        t.world.env.clock.advance(10000);
        EXPECT_EQ(t.ticks, ticks);
    }
}

// Stop arrives before Start has set the ticks going. The round being printed must still get its
// mark, 0004, and Start must then leave the timer off instead of switching it on after the scan
// and undoing the Stop.
TEST(ServiceControl, StopPressedDuringTheFirstScanIsHonoured) {
    LoopWindow t;
    t.world.kitchenPort(QStringLiteral("K1"), QStringLiteral("EPSONTM"), QStringLiteral("K1"));
    const qint64 rno = t.world.item(QStringLiteral("A1"), QStringLiteral("12:00:00"), QStringLiteral("K1"));
    MainWindow& w = t.open();
    t.tm.decide = [&](const auto&) {
        w.cmdStop->click();  // pumped while the ticket prints
        return Answer{true, 4, {}};
    };
    t.start();
    EXPECT_EQ(t.world.markOf(rno), QStringLiteral("0004"));
    EXPECT_FALSE(w.Timer1->isActive());
    EXPECT_TRUE(shown(w.cmdStart, &w));
    EXPECT_FALSE(shown(w.cmdStop, &w));
    EXPECT_EQ(w.lblMode->text(), QStringLiteral("STOP"));
}

// While other work holds the busy token, Stop cannot act at once. It is remembered, the timer goes
// on, and the next tick carries it out. The inner block matters: leaving it releases the token,
// which has to happen before that tick.
TEST(ServiceControl, StopPressedDuringOtherWorkStopsAtTheNextTick) {
    LoopWindow t;
    MainWindow& w = t.open();
    t.start();
    {
        auto test = w.busy.take(QStringLiteral("cmdTestPrinter_Click"));  // a printer test runs
        ASSERT_TRUE(test);
        w.cmdStop->click();
        EXPECT_TRUE(w.Timer1->isActive());
    }
    t.runTicks(1);
    EXPECT_EQ(w.Timer1->interval(), 0);
    EXPECT_EQ(w.lblMode->text(), QStringLiteral("STOP"));
    EXPECT_TRUE(shown(w.cmdStart, &w));
    // Started again, it runs: the Stop was used up.
    w.cmdStart->click();
    // A remembered Stop that was not cleared when carried out would end the service again after
    // this Start.
    EXPECT_TRUE(w.Timer1->isActive());
}

// The tick already holds the busy token when it first pumps events, so a button handler that gets
// through at that point must refuse and log its name. The heading 參數設定 is written by Start, and a
// count of 1 shows that no second Start ran.
TEST(ServiceControl, ButtonPressedDuringTheTicksFirstPumpIsRefused) {
    LoopWindow t;
    MainWindow& w = t.open();
    t.start();
    bool pressed = false;
    t.world.env.clock.onDoEvents = [&] {
        // The hook is called at each pump, and the click may itself cause pumping, so the flag is
        // set before the click to press the button only once.
        if (pressed) return;
        pressed = true;
        w.cmdStart->click();
    };
    t.runTicks(1);
    t.world.env.clock.onDoEvents = nullptr;
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(t.world.textLog().contains(QStringLiteral("服務作業進行中, 不執行: cmdStart_Click")));
    EXPECT_EQ(t.logGrid().count(QStringLiteral("參數設定")), 1);  // Start did not run again
    EXPECT_TRUE(w.isEnabled());
    EXPECT_TRUE(w.Timer1->isActive());
}

TEST(ServiceControl, TheTickRefusesClicksWithoutDisablingTheWindow) {
    LoopWindow t;
    MainWindow& w = t.open();
    w.settings.KPCycleTime = 1;  // every tick polls, and pumps events while it does
    t.start();
    int clicks = 0;
    QObject::connect(w.cmdStop, &QPushButton::clicked, [&] { ++clicks; });
    // Sends real mouse events through the event delivery. QPushButton::click() would emit the
    // signal directly and so could not show whether mouse input is held off.
    auto click = [&] {
        const QPointF at = QRectF(w.cmdStop->rect()).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, at, w.cmdStop->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(w.cmdStop, &e);
        }
    };
    int pumps = 0;
    bool enabledInside = false;
    t.world.env.clock.onDoEvents = [&] {
        if (++pumps != 2) return;  // the first pump comes before the tick holds input off
        // Recorded inside the tick, because the window looks the same again afterwards. Input has
        // to be refused without disabling the widgets, which would make them flicker grey at each
        // tick.
        enabledInside = w.isEnabled() && w.cmdStop->isEnabled() && w.fg1->isEnabled();
        click();
    };
    t.runTicks(1);
    t.world.env.clock.onDoEvents = nullptr;
    ASSERT_GE(pumps, 2);
    EXPECT_EQ(clicks, 0) << "a click during the tick is refused";
    EXPECT_TRUE(enabledInside) << "nothing greys while the tick works";
    EXPECT_TRUE(w.Timer1->isActive());
    // The same click must count now. Without this check, a count of 0 during the tick could also
    // mean that the made-up events never work. It really presses Stop, so the timer is checked
    // before it.
    click();
    EXPECT_EQ(clicks, 1) << "after the tick the window takes input again";
}

// An exit asked for while A1 prints lets that round be marked, keeps the scan from going on to A2,
// and waits until the tick is over. The answer is No, so the program goes on and A2 is printed by
// the next tick.
TEST(ServiceControl, ExitAskedDuringAScanRunsAfterTheGroupIsMarked) {
    LoopWindow t;
    t.world.kitchenPort(QStringLiteral("K1"), QStringLiteral("EPSONTM"), QStringLiteral("K1"));
    MainWindow& w = t.open();
    w.settings.KPCycleTime = 1;
    t.start();
    const qint64 first = t.world.item(QStringLiteral("A1"), QStringLiteral("12:00:00"), QStringLiteral("K1"));
    const qint64 second = t.world.item(QStringLiteral("A2"), QStringLiteral("12:00:00"), QStringLiteral("K1"));
    t.tm.byDefault = {true, 6, {}};
    t.tm.decide = [&](const auto& call) {
        if (call.pvOrderPID == QStringLiteral("A1")) w.cmdExit_Click();
        return Answer{true, 6, {}};
    };
    QString firstMarkAtExit, secondMarkAtExit;
    bool tickingAtExit = true;
    // Takes the state at the moment the exit message shows. Checked later, the marks and the timer
    // could not tell what had been done before the question and what after it.
    t.duringTimedMessage = [&] {
        firstMarkAtExit = t.world.markOf(first);
        secondMarkAtExit = t.world.markOf(second);
        tickingAtExit = w.Timer1->isActive();
    };
    t.world.env.notifier.answers = {mb::No};

    t.runTicks(1);
    EXPECT_TRUE(t.timedMessages.empty());  // the exit waits for the tick
    // Between the end of the tick and the exit message the timer is off; it runs again by the time
    // the message is up.
    EXPECT_FALSE(w.Timer1->isActive());
    t.processQtEvents();

    ASSERT_EQ(t.timedMessages.size(), 1u);
    EXPECT_EQ(firstMarkAtExit, QStringLiteral("0006"));
    EXPECT_EQ(secondMarkAtExit, QStringLiteral("<NULL>"));
    EXPECT_TRUE(tickingAtExit);  // the service goes on while the operator decides
    EXPECT_TRUE(t.quits.empty());

    // Not confirmed: the next tick prints the second group.
    t.tm.decide = nullptr;
    t.runTicks(1);
    EXPECT_EQ(t.world.markOf(second), QStringLiteral("0006"));
}

// Start has already changed the buttons and taken the busy hold when the renderer fails. It has to
// undo both, or the window would show a running service that never ticks and would refuse the next
// Start.
TEST(ServiceControl, StartFailingBeforeTheTimerRestoresTheStoppedState) {
    LoopWindow t;
    // The return type must be spelled out: the body only throws, so the lambda would otherwise
    // return void and not fit a hook that returns a renderer.
    t.tmSlipOverride = []() -> render::KPortRenderer& {
        throw Error(err::ObjectRequired, QStringLiteral("renderer cannot load"));
    };
    MainWindow& w = t.open();
    w.chkKPortForm->setChecked(true);
    t.start();
    ASSERT_EQ(t.world.env.notifier.boxes.size(), 1u);
    EXPECT_TRUE(t.world.errorLog().contains(QStringLiteral("(fmGaldrum_cmdStart_Click)")));
    EXPECT_FALSE(w.Timer1->isActive());
    EXPECT_TRUE(shown(w.cmdStart, &w));
    EXPECT_FALSE(shown(w.cmdStop, &w));
    EXPECT_TRUE(shown(w.cmdPrintTest, &w));
    EXPECT_TRUE(w.isMinimized());
    EXPECT_FALSE(w.busy.held());
}

// Start sets ORDER when the box is ticked but does not take it back when the box is clear, so the
// renderer keeps the layout through a Stop and a second Start.
TEST(ServiceControl, StartSetsTheOrderLayoutForGood) {
    LoopWindow t;
    MainWindow& w = t.open();
    w.chkKPortForm->setChecked(true);
    t.start();
    EXPECT_EQ(t.tm.KPortFORM(), QStringLiteral("ORDER"));
    w.cmdStop->click();
    w.chkKPortForm->setChecked(false);
    w.cmdStart->click();
    EXPECT_EQ(t.tm.KPortFORM(), QStringLiteral("ORDER"));
}

// The refusal comes before Start does any of its work: the log grid stays empty, the timer stays
// off and the Start button stays where it was.
TEST(ServiceControl, StartInEditModeIsRefusedWithANotice) {
    LoopWindow t;
    MainWindow& w = t.open();
    w.fgKPort->setEditable(ui::FlexGrid::flexEDKbdMouse);
    t.start();
    EXPECT_EQ(w.elaMsg->Caption(), QStringLiteral("請先按[設定完成]鈕"));
    EXPECT_TRUE(shown(w.cmdStart, &w));
    EXPECT_FALSE(w.Timer1->isActive());
    EXPECT_TRUE(t.logGrid().isEmpty());
}

TEST(ServiceControl, BusinessDateReloadedAfterEachPoll) {
    struct Case {
        const char* stored;
        const char* opDate;
        const char* ymd;
    };
    // A short date is padded to 2024/03/16 and a time of day is cut off. A value that is no date
    // leaves the business date at 2024/03/15, and the heading is not checked in that case.
    for (const Case& c : {Case{"2024-3-16", "2024/03/16", "20240316"}, Case{"2024/03/17 08:00", "2024/03/17", "20240317"},
                          Case{"abc", "2024/03/15", "20240315"}}) {
        SCOPED_TRACE(c.stored);
        LoopWindow t;
        t.world.param(QStringLiteral("OPDATE"), QString::fromUtf8(c.stored));
        MainWindow& w = t.open();
        // With a cycle of one tick, the single tick below is sure to poll, and the date is
        // reloaded after the poll.
        w.settings.KPCycleTime = 1;
        t.start();
        t.runTicks(1);
        EXPECT_EQ(gOPDate, QLatin1String(c.opDate));
        EXPECT_EQ(gOPDateYMD, QLatin1String(c.ymd));
        if (QLatin1String(c.stored) != QLatin1String("abc")) {
            EXPECT_EQ(w.lblHead[2]->text(), QLatin1String(c.opDate));
        }
    }
}

// Logs go by printer, not by port: K1, K2 and K3 share P1.log. The three log files are P1.log,
// P1_Bak.log and P_2.log, so the slash in P/2 becomes an underscore and the network printer of K4
// gets no log in this folder.
TEST(ServiceControl, DebugLogsRotateOncePerBusinessDate) {
    LoopWindow t;
    t.world.param(QStringLiteral("LogMode"), QStringLiteral("y"));
    for (const char* port : {"K1", "K2", "K3"}) t.world.kitchenPort(QLatin1String(port), QStringLiteral("EPSONTM"), QStringLiteral("P1"));
    t.world.kitchenPort(QStringLiteral("K4"), QStringLiteral("EPSONTM"), QStringLiteral("\\\\srv\\q"));
    t.world.kitchenPort(QStringLiteral("K5"), QStringLiteral("EPSONTM"), QStringLiteral("P/2"));
    const QString folder = t.world.programFolder;
    test::writeBytes(folder + QStringLiteral("/P1.log"), "yesterday");
    test::writeBytes(folder + QStringLiteral("/P1_Bak.log"), "the day before");
    MainWindow& w = t.open();
    t.start();

    // The old backup is overwritten, so one earlier day is kept: "yesterday" moves to the backup,
    // "the day before" is gone, and P1.log begins anew.
    EXPECT_EQ(test::readBytes(folder + QStringLiteral("/P1_Bak.log")), QByteArray("yesterday"));
    EXPECT_TRUE(text::fromAnsi(test::readBytes(folder + QStringLiteral("/P1.log")))
                    .endsWith(QStringLiteral("偵錯記錄啟動: 2024/03/15\r\n")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/P_2.log")));
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.log")}, QDir::Files).size(), 3);
    // The date of the last rotation is stored in the settings, outside the window, so a later
    // Start can tell that this business date has had its rotation.
    EXPECT_EQ(settings::GetSetting(QStringLiteral("kitchenprint"), QStringLiteral("Log"), QStringLiteral("LogDate")),
              QStringLiteral("2024/03/15"));
    ASSERT_EQ(w.fgPrinterList->Rows(), 3);
    EXPECT_EQ(w.fgPrinterList->TextMatrix(1, 0), QStringLiteral("P1"));

    // A second Start on the same business date rotates nothing.
    const QByteArray today = test::readBytes(folder + QStringLiteral("/P1.log"));
    w.cmdStop->click();
    w.cmdStart->click();
    // The content must be the same byte for byte, so the second Start may not add another opening
    // line either.
    EXPECT_EQ(test::readBytes(folder + QStringLiteral("/P1.log")), today);
}

}  // namespace
}  // namespace kp::service
