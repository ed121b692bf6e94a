#pragma once
// A label is one page: an item block (item text, remark, price, add-ons) too
// long for its label is printed smaller instead of being cut off.

#include "platform/printdoc/printcontrol.h"

#include <QString>
#include <functional>

namespace kp::labels {

// The smallest size an item block shrinks to: still read at arm's length
// from a 203 dpi label.
inline constexpr double kLabelFloorSize = 8;

// What the text log names when a block does not fit even at the floor.
struct FitSubject {
    QString item;
    QString labelNo;
};

// What a label may print after the last line that fits: it must never
// look complete when it is not.
inline const QString kLabelCutMark = QStringLiteral(" …");

struct Fitted {
    double size = 0;  // drawn at
    int lost = 0;     // characters of the block's end not printed, blanks not counted
};

// Draws the item block with `draw(size)` from the current point, at `size`
// or the largest size below it in half points, down to kLabelFloorSize, at
// which it ends above `limit` (twips from the label's top). Each size is
// first laid out as a trial and taken back when it does not fit. At the
// floor the lines past `limit` are left out, the last line that prints
// ends with kLabelCutMark (its last characters giving way, never part of
// a number) and the text log gets one line naming the printer, the item
// and the label number. On pages as long as their content (a receipt
// profile) there is no limit: drawn at `size`.
Fitted drawFitted(printdoc::PrintControl& vsp, double size, int limit, const std::function<void(double)>& draw,
                  const FitSubject& subject);

}  // namespace kp::labels
