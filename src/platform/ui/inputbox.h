#pragma once
// The input box: a prompt, a pre-filled input field (its echo masked for
// passwords), OK and Cancel.

#include <QString>
#include <functional>

namespace kp::ui {

struct InputBoxRequest {
    QString prompt;
    QString title;
    QString defaultText;
    bool masked = false;
};

// The text typed and confirmed with OK; "" when cancelled. With no display
// the box cannot be answered and gives its pre-filled text at once.
QString InputBox(const QString& prompt, const QString& title, const QString& defaultText = {}, bool masked = false);

// Replaces the box (tests answer it); an empty handler restores the Qt box.
using InputBoxHandler = std::function<QString(const InputBoxRequest&)>;
void setInputBoxHandler(InputBoxHandler handler);

}  // namespace kp::ui
