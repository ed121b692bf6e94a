#pragma once
// The queries of the strip driving: the grouped rows, the rows in list order
// again after a sorted ticket, and the grouped strip's mark. Each reads or
// marks only the rows the job's item query read, so the strips carry exactly
// the rows the caller marks as printed.

#include "platform/db/recordset.h"
#include "render/rowsread.h"
#include "render/ticket/rowquery.h"

#include <QString>

namespace kp::render {

// Equal open rows of the round summed into one row per group (the stored
// KSMark is one of the grouping columns), in menu order.
BoundQuery groupedStripQuery(const RoundKeys& keys, const RowsRead& rows);

// The round's rows in ListNo order, every column.
BoundQuery listOrderQuery(const RoundKeys& keys, const RowsRead& rows);

// Marks the rows of the group the grouped row `group` (of groupedStripQuery)
// stands for with `mark`: every grouping column compared as the group gave
// it, NULL matching NULL.
BoundQuery groupMarkUpdate(const RoundKeys& keys, const RowsRead& rows, const db::Recordset& group,
                           const QString& mark);

}  // namespace kp::render
