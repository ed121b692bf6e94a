#pragma once
// The ticket renderer's fixed printer samples: two receipt slips and a
// three-page label sample, each one document on the named printer. They
// exist for checking a printer by hand; the service prints its own
// printer-test slip and never calls them.

#include <QString>
#include <functional>

namespace kp::printdoc {
class PrintControl;
}

namespace kp::render {

// The receipt sample that marks red with the text colour alone.
// Raises on any failure, the document possibly left open.
void drawReceiptSampleWin7(printdoc::PrintControl& vsp, const QString& printer, int qty);
// The receipt sample for a two-colour printer, with a row in the red
// device font. Raises as above.
void drawReceiptSample(printdoc::PrintControl& vsp, const QString& printer, int qty);
// The label sample: text sizes, the page margins, font sizes on three
// pages. `printer` must be installed. Raises as above.
void drawLabelSample(printdoc::PrintControl& vsp, const QString& printer);

// Whether `printer` is installed under exactly that name. Raises when the
// printer list cannot be read.
bool installedExactly(printdoc::PrintControl& vsp, const QString& printer);

// Runs `draw`; on failure abandons the open document and gives the
// control its idle title back before the error box under `procName`, so
// the next ticket still starts cleanly. False after a failure.
bool runTestSlip(printdoc::PrintControl& vsp, const QString& procName, const std::function<bool()>& draw);

}  // namespace kp::render
