#pragma once
// The text label in PPLA, the command language of Argox label printers:
// one label format per copy with the running count, the time, the check
// number, the name and remark in two parts each, the price and the shop
// remark. Nothing is sent before the first copy or after the last.

#include "labels/portlabelcall.h"

#include <QString>

namespace kp::labels {

// Writes every copy to the caller's port, each in one piece; the table name
// is not printed. A failing write raises and ends the run.
void writeARGP35(const PortOut& out, const TextLabelCall& call, const QString& slipRemark1);

}  // namespace kp::labels
