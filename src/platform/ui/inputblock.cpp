/*
 * Filters events for the whole application while an InputBlock lives and swallows those that are
 * input to its window or a control inside it.
 */
#include "platform/ui/inputblock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace kp::ui {
namespace {

bool isInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove: return true;
    default: return false;
    }
}

}  // namespace

InputBlock::InputBlock(QWidget& window) : window_(&window) { QCoreApplication::instance()->installEventFilter(this); }

InputBlock::~InputBlock() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool InputBlock::eventFilter(QObject* watched, QEvent* event) {
    // window_ becomes null when the window is deleted, and from then on nothing is held back.
    if (!window_ || !isInput(event->type()) || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    // True stops the event. isAncestorOf counts only widgets in the same window, so a dialog
    // opened from it still takes input.
    return widget == window_ || window_->isAncestorOf(widget);
}

}  // namespace kp::ui
