#pragma once

#include <QStringList>

namespace kp::os {

// Runs `program` with `args` (no shell) and waits for its end, pumping window
// events and sleeping 100 ms between looks through the process clock.
// Returns the exit code; a program that cannot be started gives the
// object-defined error base plus the start failure's number (negative).
int runAndWait(const QString& program, const QStringList& args);

}  // namespace kp::os
