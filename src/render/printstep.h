#pragma once
// The error handling of the print procedures: a step that fails is recorded
// (no box) under the procedure's name and the procedure goes on.

#include "foundation/textlog.h"

#include <QString>

namespace kp::render {

// Runs `f`; false after recording its failure under `procName`.
template <typename F>
bool printStep(const QString& procName, F&& f) {
    try {
        f();
        return true;
    } catch (...) {
        WriteErrLog(procName);
        return false;
    }
}

}  // namespace kp::render
