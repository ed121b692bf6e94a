// The main window's way out and its small events: the exit steps (button,
// Ctrl+End, close request), the notification area, the tab change, the
// message panel and the list grid.

#include "service/mainwindow.h"

#include "foundation/globals.h"
#include "foundation/gridload.h"
#include "foundation/textlog.h"
#include "platform/core/notifier.h"
#include "platform/os/program.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/indextab.h"
#include "platform/ui/statuspanel.h"
#include "platform/ui/twips.h"
#include "service/exitfiles.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QScopeGuard>

namespace kp::service {
namespace {

// The exit steps pass over a failing step and go on with the next.
template <typename F>
void ignoringErrors(F&& step) {
    try {
        step();
    } catch (...) {
    }
}

}  // namespace

void MainWindow::cmdExit_Click() {
    // Work in flight (a tick, Start's first scan, a reprint) finishes the
    // group it is on before the exit steps run.
    busy.whenFree([this] { exitSteps(); });
}

void MainWindow::endOnStopSignal() {
    stopSignalled_ = true;
    busy.whenFree([this] { exitSteps(); });
}

void MainWindow::exitSteps() {
    // A stop from outside has nobody to ask: it leaves at once, also when it
    // finds an operator's exit question open or waiting.
    if (stopSignalled_) {
        ExitFiles files;
        ignoringErrors([&] { files = exitFileNames(os::programFolder(), os::clock().now()); });
        leave(files);
        return;
    }
    // Nothing stops the service before the operator confirms: ticks held back
    // while this request waited for the work in flight go on meanwhile, also
    // when the request finds a question already open.
    ignoringErrors([&] { service->resumeTicks(); });
    if (exiting_) return;  // one exit question at a time
    exiting_ = true;
    const auto done = qScopeGuard([this] { exiting_ = false; });

    ExitFiles files;
    ignoringErrors([&] {
        elaMsg->setCaption({});
        files = exitFileNames(os::programFolder(), os::clock().now());
    });
    ignoringErrors([&] {
        gMsg = QStringLiteral("!!! 請注意 !!!\r\n本程式結束後, 廚房印表機就不再印菜單!\r\n");
        hooks_.timedMessage(gMsg, 15);
    });
    int answer = 0;
    ignoringErrors([&] {
        gMsg += QStringLiteral("確定要離開嗎?");
        answer = MsgBox(gMsg, mb::YesNo | mb::Question | mb::DefaultButton2, os::programTitle());
    });
    if (answer != mb::Yes) return;
    leave(files);
}

void MainWindow::leave(const ExitFiles& files) {
    ignoringErrors([&] { fg1->SaveGrid(files.queueFile, ui::GridFileFormat::TabText); });
    ignoringErrors([&] { fgLog->SaveGrid(files.logFile, ui::GridFileFormat::TabText); });
    ignoringErrors([&] {
        if (settings.TrayMode == QStringLiteral("Y")) tray_->remove();
    });
    endProgram();
}

void MainWindow::endProgram() {
    Timer1->setInterval(0);
    TimerStart->setInterval(0);
    hooks_.quit(0);
}

void MainWindow::closeEvent(QCloseEvent* e) {
    e->ignore();
    ignoringErrors([&] {
        elaMsg->setCaption({});
        cmdExit_Click();
    });
}

bool MainWindow::Form_KeyDown(QKeyEvent* e) {
    const Qt::KeyboardModifiers held = e->modifiers() & ~Qt::KeypadModifier;
    if (e->key() != Qt::Key_End || held != Qt::ControlModifier) return false;
    ignoringErrors([&] { cmdExit_Click(); });
    return true;
}

void MainWindow::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange) return;
    // Hidden only when there is an icon to bring the window back; after the
    // state change has run its course, as showMinimized() shows the window
    // again once it has set the state.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (settings.TrayMode == QStringLiteral("Y") && isMinimized() && tray_->shown()) hide();
        },
        Qt::QueuedConnection);
}

void MainWindow::Frame1_MouseDown(bool leftRelease) {
    if (settings.TrayMode != QStringLiteral("Y")) return;
    ignoringErrors([&] {
        if (leftRelease) {
            os::clock().doEvents();
            showNormal();
            raise();
            activateWindow();
        }
        notifier().resetCursor();
    });
}

void MainWindow::tabPage_Switch(int /*oldTab*/, int newTab) {
    elaMsg->setCaption({});
    if (newTab == 1) ignoringErrors([&] { fg1->setTopRow(fg1->Row()); });
    if (newTab != 2) return;
    try {
        const int width = ui::toTwipsX(fgLog->width()) - fgLog->ColWidth(0) - fgLog->ColWidth(1) - 400;
        fgLog->setColWidth(2, width);
    } catch (...) {
        ShowErrMsg(QStringLiteral("fmGaldrum_tabPage_Switch"));
    }
}

void MainWindow::elaMsg_Click() {
    try {
        elaMsg->setCaption({});
        if (!hooks_.printerReport) return;
        QString info;
        QString jobs;
        gMsg = hooks_.printerReport(QStringLiteral("CPrinter"), info, jobs);
        WriteLog(gMsg);
        WriteLog(info);
        WriteLog(jobs);
    } catch (...) {
        ShowErrMsg(QStringLiteral("fmGaldrum_elaMsg_Click"));
    }
}

void MainWindow::fgList_AfterRowColChange(int oldRow, int /*oldCol*/, int newRow, int /*newCol*/) {
    if (newRow == oldRow) return;
    try {
        DispElaMsg(*elaMsg, fgList->TextMatrix(newRow, 2) + QStringLiteral(", ") + fgList->TextMatrix(newRow, 1));
    } catch (...) {
        ShowErrMsg(QStringLiteral("fmGaldrum_fgList_AfterRowColChange"));
    }
}

}  // namespace kp::service
