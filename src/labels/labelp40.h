#pragma once
// The label of "WINP40" ports: table and table sequence; date, time and
// running count; a rule; the item in one line with its marks, quantity,
// remark and price (always shown); except on a rush call the item's
// add-ons (a unit label lists one unit's share), whose rows get the label
// number from the label job. An add-on or taste row with no dish before it
// prints as itemBlock (labeltexts.h) says.

#include "labels/labelsettings.h"
#include "labels/labelcall.h"
#include "platform/db/recordset.h"

#include <vector>

namespace kp::labels {

// Records errors under "PrintItem_P40".
// The listed add-on rows wholly on the paper go to `listed` (when given).
bool drawLabelP40(printdoc::PrintControl& vsp, const LabelSettings& settings, const db::Recordset& pRST,
                  const LabelCall& call, std::vector<qint64>* listed = nullptr);

}  // namespace kp::labels
