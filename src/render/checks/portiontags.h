#pragma once
// The portion table tags of an order round: one small document per portion
// of the round's open rows in the kitchen departments (codes beginning with
// "K"), each a short rule and the order's table code.

#include <QString>

namespace kp::printdoc {
class PrintControl;
}

namespace kp::render {

// The order code up to its first "-"; a code without one, or beginning with
// it, is taken whole ("A12-3" gives "A12", "-3" gives "-3").
QString tableCodeOf(const QString& orderPID);

// Prints the tags. Raises on any error, with the tag being drawn left open
// for the caller to abandon; tags already ended stay printed.
void printPortionTags(printdoc::PrintControl& vsp, const QString& orderPID, const QString& orderTime,
                      const QString& printer);

}  // namespace kp::render
