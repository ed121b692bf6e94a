#pragma once
// The older label job of a label port and its add-on collector. The job
// checks the printer, reads the order header and walks the round's item rows
// with their add-ons, but draws no label: it therefore writes no label mark,
// logs no reprint and submits no document (an empty one would feed a blank
// label), so a later label job still prints every item of the round.

#include "platform/db/recordset.h"

#include <QString>

namespace kp::labels {

class LabelRenderer;

// The job for one order round on `pvPrinter`. False when the printer name is
// empty or not installed (a text-log line), the open header is missing (an
// xxAPLOG row "PrintP35"), or the rows cannot be read or the document begun;
// True when the round was walked or has no rows. Failing steps are recorded
// under "PrintP35" (no box).
bool printOlderLabelJob(LabelRenderer& w, const QString& pvOrderPID, const QString& pvOrderTime, const QString& pvKPort,
                        const QString& pvPrinter);

// The add-on listing of the add-on rows right after the item row `pRST`
// stands on ("/加蛋/珍珠*2-少"), "" when none follows. Moves `pRST` itself:
// it stands on the last add-on taken, or on the item when there was none, so
// the caller's next step lands on the next item. Each listed row's KSMark
// becomes `pvPrintSNo` unless that begins with "補" (or is empty). Failures
// are recorded under "GetA1items"; a failed move ends the walk.
QString collectAddOns(db::Recordset& pRST, const QString& pvPrintSNo);

}  // namespace kp::labels
