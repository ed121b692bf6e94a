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
        : QObject(window), handler_(std::move(handler)) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(e);
        // A key a control leaves unhandled travels on to its parents as the
        // same event: handle it only where it was first delivered.
        if (isPropagation(watched, key)) return false;
        last_ = {key, key->key(), key->timestamp(), watched};
        return handler_(key);
    }

private:
    struct Seen {
        const QKeyEvent* event = nullptr;
        int key = 0;
        quint64 timestamp = 0;
        QPointer<QObject> receiver;
    };
    bool isPropagation(QObject* watched, const QKeyEvent* key) const {
        if (key != last_.event || key->key() != last_.key || key->timestamp() != last_.timestamp) return false;
        auto* parent = qobject_cast<QWidget*>(watched);
        auto* child = qobject_cast<QWidget*>(last_.receiver.data());
        return parent && child && parent != child && parent->isAncestorOf(child);
    }
    std::function<bool(QKeyEvent*)> handler_;
    Seen last_;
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
