#pragma once
// The label of "WINP35" ports: time, table sequence and running count; a
// short rule; the item with its remark, add-ons and price; at the label's
// bottom edge the table and the shop remark. It shows no quantity and no
// free mark; a return shows "[退]" and a rush call "[快]" before the item,
// neither an amount. A unit label shows one unit's amount in whole
// currency units; a "PT" item's one label its price. An add-on or taste row
// with no dish before it in the round is no rush call and, under no return,
// no return: it reads as a dish lists it. It writes nothing to the database.

#include "labels/labelsettings.h"
#include "labels/labelcall.h"
#include "platform/db/recordset.h"

namespace kp::labels {

// `addOnText` and `addOnAmount`: what the label job gathered from the item's
// add-on rows (on a unit label one unit's share). Records errors under
// "PrintItem_WINP35".
bool drawLabelWinP35(printdoc::PrintControl& vsp, const LabelSettings& settings, const db::Recordset& pRST,
                     const LabelCall& call, const QString& addOnText, double addOnAmount);

}  // namespace kp::labels
