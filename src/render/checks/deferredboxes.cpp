/*
 * Queues message and error boxes as closures holding their own copies of the arguments, so the
 * caller's strings and errors may be gone by the time showAll runs them.
 */
#include "render/checks/deferredboxes.h"

#include "foundation/textlog.h"
#include "platform/core/notifier.h"
#include "platform/os/program.h"

namespace kp::render {

void DeferredBoxes::message(const QString& prompt, int buttons) {
    boxes_.emplace_back([prompt, buttons] { MsgBox(prompt, buttons, os::programTitle()); });
}

void DeferredBoxes::error(const QString& procName, const ErrorValue& error) {
    boxes_.emplace_back([procName, error] { ShowErrMsg(procName, error); });
}

void DeferredBoxes::recordedError(const QString& procName, const ErrorValue& error) {
    WriteErrLog(procName, error);
    boxes_.emplace_back([procName, error] {
        notifier().beep();
        MsgBox(errorMessage(procName, error), mb::OKOnly | mb::Exclamation, os::programTitle());
        notifier().resetCursor();
    });
}

void DeferredBoxes::showAll() {
    // The list is moved out first, so a box queued while another is on screen waits for the next
    // showAll.
    auto boxes = std::move(boxes_);
    boxes_.clear();
    for (const auto& show : boxes) show();
}

}  // namespace kp::render
