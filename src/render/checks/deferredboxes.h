#pragma once
// The message and error boxes of a check-list job, held until the job has
// abandoned or ended its document and the renderer is free again: tickets
// keep printing while a box waits for the operator.

#include "platform/core/error.h"

#include <QString>
#include <functional>
#include <vector>

namespace kp::render {

class DeferredBoxes {
public:
    // A message box with the program's title.
    void message(const QString& prompt, int buttons);
    // The error box (beep, error record, box) under `procName`.
    void error(const QString& procName, const ErrorValue& error);
    // The error record written now, the beep and the error box held: for an
    // error the job goes on after, so its record keeps its place in the log.
    void recordedError(const QString& procName, const ErrorValue& error);
    // Shows the boxes held so far, oldest first, and forgets them.
    void showAll();

private:
    std::vector<std::function<void()>> boxes_;
};

}  // namespace kp::render
