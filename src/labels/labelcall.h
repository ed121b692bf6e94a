#pragma once
// What the three label renderers share: their arguments and the drawing
// conventions of a label.
//
// The label job has selected the label printer, begun the document (all
// margins 0, "細明體", bold off) and begun the label's page; a renderer
// draws into that page only: it begins and ends no page or document and
// selects no printer. It reads the item row the round's rows stand on and
// never moves them. The first error ends it with a record under its name
// (no box) and False; what it drew stays on the page.

#include "platform/printdoc/printcontrol.h"

#include <QString>

namespace kp::labels {

struct LabelCall {
    // The item's label number ("0012"), or "補" and the stored number on a
    // reprint.
    QString pvPrintSNo;
    // 0: the item's single label; else the unit 1 to Qty.
    int pvSplitCount = 0;
    double pvCustTotal = 0;  // the order header's guest count
    QString pvKPName;        // the kitchen port
    int pvTotalQty = 0;      // the round's label total
    int pvPrintQty = 0;      // this label's running number in the round
    QString pvKPortType;
};

inline const QString kLineEnd = QStringLiteral("\r\n");

// A rule `length` twips long at the current point; then the current point
// moves `gapBelow` twips down.
void labelRule(printdoc::PrintControl& vsp, int length, int gapBelow);

}  // namespace kp::labels
