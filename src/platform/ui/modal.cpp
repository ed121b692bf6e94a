#include "platform/ui/modal.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace kp::ui {
namespace {

// Ends the loop when the window is hidden (not when it is minimized).
class HideWatch final : public QObject {
public:
    HideWatch(QWidget* window, QEventLoop& loop) : window_(window), loop_(loop) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == window_ && e->type() == QEvent::Hide && !window_->isVisible()) loop_.quit();
        return false;
    }

private:
    QWidget* window_;
    QEventLoop& loop_;
};

class KeyPreview final : public QObject {
public:
    KeyPreview(QWidget* window, std::function<bool(QKeyEvent*)> handler)
        : QObject(window), window_(window), handler_(std::move(handler)) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        // A key goes to the control with the focus, or to the window when no
        // control of it has the focus; a key left unhandled travels on to the
        // parents, where it must not be handled again.
        const QWidget* focus = QApplication::focusWidget();
        const bool focusInside = focus && focus->window() == window_;
        const bool first = focusInside ? watched == focus : watched == window_;
        return first && handler_(static_cast<QKeyEvent*>(e));
    }

private:
    QWidget* window_;
    std::function<bool(QKeyEvent*)> handler_;
};

}  // namespace

void runModal(QWidget* window) {
    QPointer<QWidget> guard(window);
    QEventLoop loop;
    HideWatch watch(window, loop);
    window->installEventFilter(&watch);
    const auto gone = QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    window->raise();
    window->activateWindow();
    if (guard && guard->isVisible()) loop.exec(QEventLoop::DialogExec);
    QObject::disconnect(gone);
    if (guard) guard->removeEventFilter(&watch);
}

void installKeyPreview(QWidget* window, std::function<bool(QKeyEvent*)> handler) {
    auto* preview = new KeyPreview(window, std::move(handler));
    window->installEventFilter(preview);
    for (QWidget* child : window->findChildren<QWidget*>()) child->installEventFilter(preview);
}

}  // namespace kp::ui
