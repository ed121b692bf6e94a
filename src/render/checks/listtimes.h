#pragma once
// The clock times a check list prints from a round time ("hh:mm:ss") or a
// bill time (a date and time): empty where the text holds no time.

#include <QString>

namespace kp::render {

// "hhmm" of the time in `text`.
QString hhmm(const QString& text);
// "hh:mm" of the time in `text`, `addMinutes` later (past midnight the
// clock wraps).
QString hhColonMm(const QString& text, int addMinutes = 0);

}  // namespace kp::render
