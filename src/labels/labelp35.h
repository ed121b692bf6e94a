#pragma once
// The label of "L90P35" ports: port, label number (and unit) and time; the
// order's table line; a short rule; the item with its marks, quantity,
// remark and prices (none under KPLabelNoPrice "Y"); except on a rush call
// the item's add-ons (a unit label lists one unit's share), whose rows get
// the label number from the label job. An add-on or taste row with no dish
// before it prints as itemBlock (labeltexts.h) says.

#include "labels/labelsettings.h"
#include "labels/labelcall.h"
#include "platform/db/recordset.h"

#include <vector>

namespace kp::labels {

// Records errors under "PrintItem_P35".
// The listed add-on rows wholly on the paper go to `listed` (when given).
bool drawLabelP35(printdoc::PrintControl& vsp, const LabelSettings& settings, const db::Recordset& pRST,
                  const LabelCall& call, std::vector<qint64>* listed = nullptr);

}  // namespace kp::labels
