#pragma once
// The item-out label: one whole document for one ordered item, on the
// printer the label renderer's print control has selected.

#include "labels/labelsettings.h"
#include "platform/db/recordset.h"
#include "platform/printdoc/printcontrol.h"

namespace kp::labels {

// Prints the row `pRST` stands on (the date and time, the table, the item
// with its caption, market price, free mark and quantity, the remark) and
// leaves `pRST` where it is. A row lacking one of the order-item columns
// fails before the document begins. An error after this call began its
// document abandons that document; a document it did not begin is left as
// it was. Errors are recorded under "KDSItemOut_P35" (no box) and give False.
bool printItemOutLabel(printdoc::PrintControl& vsp, const LabelSettings& settings, const db::Recordset& pRST);

}  // namespace kp::labels
