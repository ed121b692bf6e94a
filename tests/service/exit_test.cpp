/*
 * Drives the ways out of the main window (Ctrl+End, a close request and the exit button) and its
 * behaviour in the tray. The fixture records timed messages, boxes, quit codes and the tray's
 * state, so a test sets the answer before it asks for the exit and reads the records afterwards. A
 * confirmed exit writes the queue and the operation log to the LOG folder under names taken from
 * the clock. An exit asked for while the busy guard is held waits until the guard is released and
 * the event loop runs.
 */
#include "mainwindowfixture.h"

#include "platform/core/notifier.h"
#include "platform/text/cp950.h"
#include "platform/ui/flexgrid.h"
#include "service/exitfiles.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>

namespace kp::service {
namespace {

// The timed message shows this text alone; the question box repeats it with the question added.
const QString kWarning = QStringLiteral("!!! 請注意 !!!\r\n本程式結束後, 廚房印表機就不再印菜單!\r\n");

class ExitTest : public MainWindowTest {
protected:
    // A key press where the keyboard sends it: to the control with the focus.
    void press(QWidget* window, Qt::KeyboardModifiers modifiers) {
        // Without a focused control the window itself gets the key. sendEvent returns only after
        // the handlers have run, so the records can be checked right after press().
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
        QKeyEvent e(QEvent::KeyPress, Qt::Key_End, modifiers);
        QApplication::sendEvent(target, &e);
    }
    // A folder that does not exist also gives an empty list, so an empty result means that no file
    // was written, whether or not LOG was made.
    QStringList logFiles() const { return QDir(programFolder + QStringLiteral("/LOG")).entryList(QDir::Files); }
};

TEST_F(ExitTest, CtrlEndAsksWhileCtrlShiftEndAndEndDoNot) {
    auto w = openWindow();
    // The focus widget belongs to the active window, so the window has to be active before
    // setFocus() can take effect for press().
    QApplication::setActiveWindow(w.get());
    w->fgKPort->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), w->fgKPort);  // the window sees the key before the grid
    // Both presses that must be ignored come first, while the records are still empty; one check
    // then covers the two.
    press(w.get(), Qt::ShiftModifier | Qt::ControlModifier);
    press(w.get(), Qt::NoModifier);
    EXPECT_TRUE(timedMessages.empty());
    EXPECT_TRUE(env.notifier.boxes.empty());

    press(w.get(), Qt::ControlModifier);
    ASSERT_EQ(timedMessages.size(), 1u);
    EXPECT_EQ(timedMessages[0].first, kWarning);
    EXPECT_EQ(timedMessages[0].second, 15);
    ASSERT_EQ(env.notifier.boxes.size(), 1u);
    EXPECT_EQ(env.notifier.boxes[0].prompt, kWarning + QStringLiteral("確定要離開嗎?"));
    // The second button is the default, so pressing Enter by habit does not end the service.
    EXPECT_EQ(env.notifier.boxes[0].buttons, mb::YesNo | mb::Question | mb::DefaultButton2);
    EXPECT_TRUE(quits.empty());  // No is the default answer
    EXPECT_TRUE(logFiles().isEmpty());
}

TEST_F(ExitTest, CloseRequestAnsweredNoKeepsTheWindow) {
    auto w = openWindow();
    env.notifier.answers = {mb::No};
    // close() returns false when the window refuses the close event, which is how a No reaches the
    // caller.
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(env.notifier.boxes.size(), 1u);
    EXPECT_TRUE(quits.empty());
    EXPECT_TRUE(logFiles().isEmpty());
}

TEST_F(ExitTest, ConfirmedExitSavesQueueAndLogThenEnds) {
    ini(QStringLiteral("TrayMode=Y\r\n"));
    auto w = openWindow(true);
    // Tabs separate the columns, and the same row is expected in the saved queue file.
    w->fg1->AddItem(QStringLiteral("1\t12:00:01\tT01\tK1A\t0001"));
    w->WriteFGLog(QStringLiteral("參數設定"), QStringLiteral("HideTimeMark=N"));
    w->TimerStart->setInterval(0);  // the service is not started in this test
    w->Timer1->setInterval(1000);
    // The names are fixed before the warning: a date change while it shows
    // does not move them.
    env.clock.setNow(QDateTime(QDate(2024, 3, 7), QTime(23, 59, 30)));
    // The warning lasts 60 seconds here, which moves the clock from 23:59:30 to 00:00:30 on the
    // next day. Names made after it would hold 20240308 and 0000 instead of 20240307 and 2359.
    duringTimedMessage = [this] { env.clock.advance(60000); };
    env.notifier.answers = {mb::Yes};
    w->cmdExit_Click();

    EXPECT_EQ(quits, std::vector<int>{0});
    EXPECT_FALSE(w->Timer1->isActive());
    EXPECT_FALSE(tray->shown());
    const QString queue = programFolder + QStringLiteral("/LOG/GDL20240307.TXT");
    const QString log = programFolder + QStringLiteral("/LOG/L20240307_2359.TXT");
    EXPECT_EQ(logFiles(), (QStringList{QStringLiteral("GDL20240307.TXT"), QStringLiteral("L20240307_2359.TXT")}));
    // The queue is saved as CP950 text with its heading row first, tabs between columns and CR LF
    // after each row.
    EXPECT_EQ(test::readBytes(queue),
              text::toAnsi(QStringLiteral("桌次序號\t點單時間\t桌次代號\t送廚出口\t列印單號\r\n"
                                          "1\t12:00:01\tT01\tK1A\t0001\r\n")));
    // The row keeps 14:05:09, the time at which it was logged; the later clock change affects only
    // the file name.
    EXPECT_EQ(test::readBytes(log), text::toAnsi(QStringLiteral("記錄時間\t  作業別\t            作業訊息\r\n"
                                                                "2024/03/07 14:05:09\t參數設定\tHideTimeMark=N\r\n")));
}

// The log name takes the first free suffix: none, then _2, then _3. Each name is written to before
// the next call, because it is the existing file that moves the suffix on.
TEST(ExitFiles, ASecondExitInTheSameMinuteKeepsTheFirstLog) {
    test::TestEnv env;
    const QDateTime now(QDate(2024, 3, 7), QTime(12, 5, 30));
    const ExitFiles first = exitFileNames(env.dir(), now);
    EXPECT_EQ(first.queueFile, env.path(QStringLiteral("LOG/GDL20240307.TXT")));
    EXPECT_EQ(first.logFile, env.path(QStringLiteral("LOG/L20240307_1205.TXT")));
    test::writeBytes(first.logFile, "first");
    const ExitFiles second = exitFileNames(env.dir(), now);
    EXPECT_EQ(second.logFile, env.path(QStringLiteral("LOG/L20240307_1205_2.TXT")));
    EXPECT_EQ(second.queueFile, first.queueFile);  // the day's queue is replaced
    test::writeBytes(second.logFile, "second");
    EXPECT_EQ(exitFileNames(env.dir(), now).logFile, env.path(QStringLiteral("LOG/L20240307_1205_3.TXT")));
}

TEST_F(ExitTest, ExitAskedDuringWorkRunsAfterIt) {
    auto w = openWindow();
    env.notifier.answers = {mb::Yes};
    {
        // The guard lives as long as this block, so the closing brace marks the end of the work.
        auto work = w->busy.takeQuietly();
        ASSERT_TRUE(work);
        w->close();  // Qt delivers a close request even to a disabled window
        press(w.get(), Qt::ControlModifier);
        EXPECT_TRUE(w->busy.requestPending());
        // Running the event loop must not start the exit while the guard is still held.
        QApplication::processEvents();
        EXPECT_TRUE(timedMessages.empty());
        EXPECT_TRUE(env.notifier.boxes.empty());
    }
    EXPECT_TRUE(timedMessages.empty());  // not from inside the work's unwinding
    // Releasing the guard only schedules the exit; this pass of the event loop runs it.
    QApplication::processEvents();
    EXPECT_EQ(timedMessages.size(), 1u);  // asked twice, run once
    EXPECT_EQ(env.notifier.boxes.size(), 1u);
    EXPECT_EQ(quits, std::vector<int>{0});
}

TEST_F(ExitTest, BusyGuardRefusesButtonsAndRemembersStop) {
    auto w = openWindow();
    auto work = w->busy.take(QStringLiteral("cmdStart_Click"));
    ASSERT_TRUE(work);
    // A refused button leaves its name in the log once and shows no box, so an impatient click
    // does not interrupt the operator.
    EXPECT_FALSE(w->busy.take(QStringLiteral("cmdPrintRow_Click")));
    EXPECT_TRUE(env.notifier.boxes.empty());
    EXPECT_EQ(log().count(QStringLiteral("cmdPrintRow_Click")), 1);
    EXPECT_FALSE(w->busy.takeQuietly());
    // The stop request is kept while the work runs and is used up by the first read, so it cannot
    // stop a later run.
    w->busy.requestStop();
    EXPECT_TRUE(w->busy.takeStopRequest());
    EXPECT_FALSE(w->busy.takeStopRequest());
}

TEST_F(ExitTest, TrayHidesTheMinimizedWindowAndALeftClickBringsItBack) {
    ini(QStringLiteral("TrayMode=Y\r\n"));
    auto w = openWindow(true);
    EXPECT_TRUE(tray->shown());
    EXPECT_EQ(tray->tip, QStringLiteral("送廚服務"));
    EXPECT_TRUE(w->isHidden());  // set-up ends minimized, in the tray

    // Both clicks go straight to the tray's callbacks, in place of a real notification area.
    tray->onOtherClick();  // a right click does nothing
    EXPECT_TRUE(w->isHidden());
    tray->onLeftClick();
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->isMinimized());
    EXPECT_EQ(env.notifier.cursorResets, 2);

    w->showMinimized();
    // The window hides itself only once the pending events have been handled, so the loop has to
    // run before the check.
    QApplication::processEvents();
    EXPECT_TRUE(w->isHidden());
}

TEST_F(ExitTest, NoTrayMeansNoIconAndNoHiding) {
    ini(QStringLiteral("TrayMode=Y\r\n"));
    // The ini asks for tray mode but no tray is available. The window then has to stay reachable:
    // minimized, which Qt still counts as visible, and never hidden.
    auto w = openWindow(false);
    EXPECT_FALSE(tray->shown());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->isMinimized());
    EXPECT_EQ(log().count(QStringLiteral("沒有通知區域可用")), 1);
    // The window is restored first so that minimizing it is a real change of state, the event that
    // would hide it in tray mode.
    w->showNormal();
    w->showMinimized();
    QApplication::processEvents();
    EXPECT_TRUE(w->isVisible());
}

TEST_F(ExitTest, WithoutTrayModeTheIconClickDoesNothing) {
    // A tray is available here but the ini does not ask for it, so it is the setting that keeps
    // the icon away.
    auto w = openWindow(true);
    EXPECT_FALSE(tray->shown());
    w->showMinimized();
    QApplication::processEvents();
    EXPECT_TRUE(w->isVisible());
    tray->onLeftClick();
    EXPECT_TRUE(w->isMinimized());
    EXPECT_EQ(env.notifier.cursorResets, 0);
}

}  // namespace
}  // namespace kp::service
