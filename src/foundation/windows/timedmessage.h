#pragma once
// The timed message window: one message shown for a number of seconds,
// closed early by a character key, a click on the frame or the message, or
// its button "離開".

#include "platform/os/clock.h"
#include "platform/ui/forminstance.h"

#include <QVariant>
#include <QWidget>
#include <memory>
#include <optional>

namespace kp {

class TimedMessage {
public:
    TimedMessage();
    ~TimedMessage();
    TimedMessage(const TimedMessage&) = delete;
    TimedMessage& operator=(const TimedMessage&) = delete;

    // Shows `pvMsg` modally for `pvSeconds` seconds (3 when left out, at
    // least one tick) and returns when the window has closed; the event loop
    // runs meanwhile. A `pvSeconds` that is no 16-bit number is reported as
    // "frmMsg_ShowMsg" and nothing is shown.
    void SHOWMSG(const QVariant& pvMsg, const std::optional<QVariant>& pvSeconds = std::nullopt);
    // The same, modeless, on top of all windows and disabled until its first
    // tick; returns at once.
    void ShowGo(const QVariant& pvMsg, const std::optional<QVariant>& pvSeconds = std::nullopt);

    // The window while it is loaded, else nullptr. Its controls carry their
    // names: Frame1, lblCustName, lblMsg, imgLogo, txtMsg, cmdExit.
    QWidget* window() const;

private:
    class Window;
    Window& load();
    void unload();
    void Timer1_Timer();
    bool Form_KeyPress(const QString& text);

    ui::FormInstance<Window> win_;
    std::unique_ptr<os::Timer> timer1_;
    qint16 seconds_ = 3;
    qint16 ticks_ = 0;
};

// The process's timed message window.
TimedMessage& timedMessage();

}  // namespace kp
