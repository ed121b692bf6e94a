#pragma once
// Refuses the operator's input to a window while held, the way a disabled
// window refuses it, but without disabling anything: no control greys and
// nothing repaints, so a window that holds off input for a moment of work
// every second does not flicker.

#include <QObject>
#include <QPointer>

class QWidget;

namespace kp::ui {

class InputBlock final : public QObject {
public:
    // Refuses mouse, wheel, key, shortcut and touch input to `window` and the
    // controls inside it until destroyed. Other windows are left alone.
    explicit InputBlock(QWidget& window);
    ~InputBlock() override;
    InputBlock(const InputBlock&) = delete;
    InputBlock& operator=(const InputBlock&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window_;
};

}  // namespace kp::ui
