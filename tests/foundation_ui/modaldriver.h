#pragma once
// Drives a modal window from inside its wait: the action runs once the
// nested event loop has started; a safety timer hides the window (and fails
// the test) should it never close.

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace kp::test {

class ModalDriver {
public:
    // `window` is asked for the window when the action runs (it may be
    // created by the call that shows it).
    ModalDriver(std::function<QWidget*()> window, std::function<void(QWidget*)> action) {
        QTimer::singleShot(0, [window, action] {
            QWidget* w = window();
            if (!w) {
                ADD_FAILURE() << "no window while the call waits";
                return;
            }
            static_cast<void>(QTest::qWaitForWindowExposed(w, 1000));
            action(w);
        });
        safety_.setSingleShot(true);
        QObject::connect(&safety_, &QTimer::timeout, [window] {
            ADD_FAILURE() << "the modal window did not close";
            if (QWidget* w = window()) w->hide();
        });
        safety_.start(10000);
    }

private:
    QTimer safety_;
};

// Where a key typed by the operator lands: the control with the focus, or
// the window itself.
inline QWidget* keyTarget(QWidget* window) {
    QWidget* focus = QApplication::focusWidget();
    return focus && focus->window() == window ? focus : window;
}

}  // namespace kp::test
