/*
 * Asks the operator for a text through the handler when one is set, otherwise through a modal Qt
 * dialog.
 */
#include "platform/ui/inputbox.h"

#include "platform/os/program.h"
#include "platform/ui/display.h"

#include <QInputDialog>

namespace kp::ui {
namespace {

InputBoxHandler& handler() {
    // Built at first use, so it is ready even for a call made during static initialisation.
    static InputBoxHandler h;
    return h;
}

// Cancel and OK on an empty field both give a text that compares equal to "".
QString qtInputBox(const InputBoxRequest& r) {
    if (!displayAvailable()) return r.defaultText;
    QInputDialog box;
    box.setWindowTitle(r.title.isEmpty() ? os::programTitle() : r.title);
    box.setLabelText(r.prompt);
    box.setTextValue(r.defaultText);
    box.setTextEchoMode(r.masked ? QLineEdit::Password : QLineEdit::Normal);
    // exec() runs a nested event loop, so the service timers keep firing.
    return box.exec() == QDialog::Accepted ? box.textValue() : QString();
}

}  // namespace

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText, bool masked) {
    const InputBoxRequest request{prompt, title, defaultText, masked};
    return handler() ? handler()(request) : qtInputBox(request);
}

void setInputBoxHandler(InputBoxHandler h) { handler() = std::move(h); }

}  // namespace kp::ui
