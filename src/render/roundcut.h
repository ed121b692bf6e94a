#pragma once
// A stop request lets the round in flight finish; only a round still
// printing well after it is cut, between two pieces of paper.

#include <QString>

namespace kp::render {

// True when the stop request is overdue: the round (`kPort`, `orderPID`,
// `orderTime`) is cut here, and the text log names it once per call that
// answers true. Ask only between two pieces of paper, never between the units
// of one row.
bool roundCut(const QString& kPort, const QString& orderPID, const QString& orderTime);

}  // namespace kp::render
