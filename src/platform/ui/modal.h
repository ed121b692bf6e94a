#pragma once
// Modal windows and key preview. A modal window runs a nested event loop, so
// the service timers of other windows keep firing while it waits.

#include <functional>

class QKeyEvent;
class QWidget;

namespace kp::ui {

// Shows `window` application-modal and returns when it has been hidden or
// destroyed.
void runModal(QWidget* window);

// Lets `window` see every key press before the control that has the focus:
// `handler` runs once per key press aimed at the window or any control now
// inside it; returning true swallows the key.
void installKeyPreview(QWidget* window, std::function<bool(QKeyEvent*)> handler);

}  // namespace kp::ui
