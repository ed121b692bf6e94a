/*
 * Draws a label's horizontal rule; the gap counts from the y read before drawing.
 */
#include "labels/labelcall.h"

namespace kp::labels {

void labelRule(printdoc::PrintControl& vsp, int length, int gapBelow) {
    const int x = vsp.CurrentX(), y = vsp.CurrentY();
    vsp.DrawLine(x, y, x + length, y);
    vsp.setCurrentY(y + gapBelow);
}

}  // namespace kp::labels
