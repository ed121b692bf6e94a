/*
 * Shows one message in a window that closes itself after a number of one-second ticks, either
 * blocking the caller or modeless. Both ways of showing load the window on demand, reset the tick
 * count, start the timer and set the text. The last tick, a click, a character key and the button
 * all end in unload(), which stops the timer and lets the window go. Window, timer and counters
 * are shared, so a new message shown while the window is loaded takes it over and starts the count
 * again. Errors raised while showing or ticking are reported through ShowErrMsg and do not reach
 * the caller.
 */
#include "foundation/windows/timedmessage.h"

#include "foundation/globals.h"
#include "foundation/texthelpers.h"
#include "foundation/textlog.h"
#include "foundation/windows/windowplace.h"
#include "platform/core/error.h"
#include "platform/os/program.h"
#include "platform/ui/appearance.h"
#include "platform/ui/modal.h"
#include "platform/ui/twips.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

#include <cmath>
#include <functional>

namespace kp {
namespace {

const QColor kDarkBlue(0, 0, 192);
const QColor kLightCyan(128, 255, 255);
const QColor kDarkRed(192, 0, 0);
const QColor kLightYellow(255, 255, 192);

// The frame reports a click on its free area only: the labels and the
// picture on it take no part.
class ClickFrame final : public QFrame {
public:
    using QFrame::QFrame;
    // Empty until load() sets it, so it is tested before each call.
    std::function<void()> onClick;

protected:
    // Labels pass mouse events they do not handle up to the frame, so childAt() is needed to leave
    // out clicks on them. The rect() test drops a release after the pointer was dragged off the
    // frame, which still arrives here with a position outside.
    void mouseReleaseEvent(QMouseEvent* e) override {
        QFrame::mouseReleaseEvent(e);
        const QPoint at = e->position().toPoint();
        if (e->button() == Qt::LeftButton && rect().contains(at) && !childAt(at) && onClick) onClick();
    }
};

}  // namespace

// Holds the controls and their layout and decides nothing about closing: load() connects the
// button and fills in the click callbacks.
class TimedMessage::Window final : public QWidget {
public:
    Window() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint) {
        setObjectName(QStringLiteral("frmMsg"));
        setAutoFillBackground(true);
        ui::setColor(this, QPalette::Window, kDarkBlue);
        ui::setClientSize(this, 7155, 5205);
        // Freezes the pixel size that the twips size above came to, so it must follow
        // setClientSize.
        setFixedSize(size());

        frame1 = new ClickFrame(this);
        frame1->setObjectName(QStringLiteral("Frame1"));
        frame1->setAutoFillBackground(true);
        ui::setTwipsGeometry(frame1, 60, 60, 6960, 5070);

        lblCustName = label(QStringLiteral("lblCustName"), ui::fontOf(QStringLiteral("Arial"), 14.25));
        ui::setTwipsGeometry(lblCustName, 150, 210, 2625, 375);
        lblMsg = label(QStringLiteral("lblMsg"), ui::fontOf(QStringLiteral("Times New Roman"), 18, true));
        lblMsg->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

        imgLogo = new QLabel(frame1);
        imgLogo->setObjectName(QStringLiteral("imgLogo"));
        imgLogo->setScaledContents(true);
        imgLogo->setPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
        ui::setTwipsGeometry(imgLogo, 180, 750, 615, 585);

        txtMsg = new QPlainTextEdit(frame1);
        txtMsg->setObjectName(QStringLiteral("txtMsg"));
        txtMsg->setReadOnly(true);
        txtMsg->setFont(ui::fontOf(QStringLiteral("Times New Roman"), 15.75, true));
        ui::setColor(txtMsg, QPalette::Base, kLightYellow);
        ui::setColor(txtMsg, QPalette::Text, kDarkRed);
        ui::setTwipsGeometry(txtMsg, 780, 600, 5445, 3375);
        // A text edit receives its mouse events on its viewport, so the filter has to sit there
        // and not on the edit itself.
        txtMsg->viewport()->installEventFilter(this);

        cmdExit = new QPushButton(QStringLiteral("離開"), frame1);
        cmdExit->setObjectName(QStringLiteral("cmdExit"));
        cmdExit->setFont(ui::fontOf(QStringLiteral("新細明體"), 12));
        ui::setTwipsGeometry(cmdExit, 2760, 4230, 1380, 615);

        winId();  // a loaded form has its window, so its frame can be measured
    }

    // The program's title, right-aligned: the label grows to the left from
    // the frame's right margin, so a long title stays inside the frame.
    void setTitle(const QString& title) {
        lblMsg->setText(title);
        // The new width is read below, so the label must be resized after its text is set and
        // before it is moved.
        lblMsg->adjustSize();
        const int right = ui::toPixelsX(6960 - 150);
        // At 15 twips per pixel the right margin lies at 454 and the default left edge at 378. A
        // label 60 pixels wide keeps 378, while one of 200 pixels starts at 254 and ends at the
        // margin. The max() below keeps the beginning of a still longer title visible.
        const int left = std::min(ui::toPixelsX(5670), right - lblMsg->width());
        lblMsg->move(std::max(0, left), ui::toPixelsY(150));
    }

    ClickFrame* frame1;
    QLabel* lblCustName;
    QLabel* lblMsg;
    QLabel* imgLogo;
    QPlainTextEdit* txtMsg;
    QPushButton* cmdExit;
    std::function<void()> onTextClick;

protected:
    // Unlike the frame, the message reacts to the release of any mouse button, so ending a text
    // selection closes the window too.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == txtMsg->viewport() && e->type() == QEvent::MouseButtonRelease && onTextClick) onTextClick();
        return false;
    }

private:
    QLabel* label(const QString& name, const QFont& font) {
        auto* l = new QLabel(frame1);
        l->setObjectName(name);
        l->setFont(font);
        ui::setColor(l, QPalette::WindowText, kLightCyan);
        return l;
    }
};

TimedMessage::TimedMessage() = default;

// Defined here, where Window is complete; in the header it is only declared, and win_ needs the
// full type to destroy it.
TimedMessage::~TimedMessage() = default;

QWidget* TimedMessage::window() const { return win_.get(); }

// A window already loaded is returned as it is, so position, customer name and title are set once
// per load, while the callers set text, count and timer for each message.
TimedMessage::Window& TimedMessage::load() {
    if (win_) return *win_;
    Window& w = win_.create();
    timer1_ = os::clock().createTimer();
    timer1_->setInterval(0);
    timer1_->onTimeout = [this] { Timer1_Timer(); };
    QObject::connect(w.cmdExit, &QPushButton::clicked, w.cmdExit, [this] { unload(); });
    w.frame1->onClick = [this] { unload(); };
    w.onTextClick = [this] { unload(); };
    ui::installKeyPreview(&w, [this](QKeyEvent* e) { return Form_KeyPress(e->text()); });
    // Form_Load: each step on its own.
    CenterForm(&w);
    w.lblCustName->setText(CustName);
    w.setTitle(os::programTitle());
    w.txtMsg->clear();
    return w;
}

// The timer object is kept and only its interval cleared, because this may run inside the timer's
// own callback, which destroying it would pull away. The next load() replaces it. Before the first
// load there is no timer, hence the test.
void TimedMessage::unload() {
    if (timer1_) timer1_->setInterval(0);
    win_.unload();
}

// The timer must be started before runModal, which returns only once the window has closed; the
// ticks arrive in the event loop it runs. The window is hidden first because a change of modality
// takes effect only when it is shown again, and it is enabled because ShowGo may have left it
// disabled.
void TimedMessage::SHOWMSG(const QVariant& pvMsg, const std::optional<QVariant>& pvSeconds) {
    try {
        Window& w = load();
        if (w.isVisible()) w.hide();
        seconds_ = pvSeconds ? toInt16(*pvSeconds) : qint16(3);
        ticks_ = 0;
        timer1_->setInterval(1000);
        timer1_->setEnabled(true);
        w.txtMsg->setPlainText(variantText(pvMsg).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        w.setEnabled(true);
        ui::runModal(&w);
    } catch (...) {
        ShowErrMsg(QStringLiteral("frmMsg_ShowMsg"));
    }
}

void TimedMessage::ShowGo(const QVariant& pvMsg, const std::optional<QVariant>& pvSeconds) {
    try {
        Window& w = load();
        seconds_ = pvSeconds ? toInt16(*pvSeconds) : qint16(3);
        ticks_ = 0;
        timer1_->setInterval(1000);
        timer1_->setEnabled(true);
        w.txtMsg->setPlainText(variantText(pvMsg).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        if (w.isVisible()) w.hide();  // flags and modality change only on a hidden window
        w.setWindowModality(Qt::NonModal);
        // Changing a window flag hides the widget in Qt, so show() has to come after it.
        w.setWindowFlag(Qt::WindowStaysOnTopHint, true);
        w.setEnabled(false);
        w.show();
    } catch (...) {
        ShowErrMsg(QStringLiteral("frmMsg_ShowGo"));
    }
}

// With seconds_ = 3, ticks 1 and 2 enable the window and bring it to the front, and tick 3 closes
// it. With 1, 0 or a negative number the first tick already closes it, so a ShowGo window is then
// never enabled.
void TimedMessage::Timer1_Timer() {
    try {
        ++ticks_;
        if (ticks_ < seconds_) {
            if (win_) {
                win_->setEnabled(true);
                win_->activateWindow();
            }
            return;
        }
        unload();
    } catch (...) {
        ShowErrMsg(QStringLiteral("frmMsg_Timer1_Timer"));
    }
}

// Every key that produces a character closes the window, whichever control
// has the focus; keys without one (arrows, function keys, Shift) do not.
bool TimedMessage::Form_KeyPress(const QString& text) {
    // Enter, Esc and Space produce a character and so count. Keys are ignored while a ShowGo
    // window waits, disabled, for its first tick, and while another window is active.
    if (text.isEmpty() || !win_ || !win_->isEnabled() || !win_->isActiveWindow()) return false;
    unload();
    return true;
}

TimedMessage& timedMessage() {
    // Never destroyed: its window must not outlive the application object.
    static TimedMessage* instance = new TimedMessage;
    return *instance;
}

}  // namespace kp
