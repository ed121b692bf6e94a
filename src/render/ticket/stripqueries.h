#pragma once
// The queries of the strip driving: the grouped rows, the rows in list order
// again after a sorted ticket, and the grouped strip's mark. Each reads or
// marks only the rows the job's item query read, so the strips carry exactly
// the rows the caller marks as printed.

#include "platform/db/recordset.h"
#include "render/roundresume.h"
#include "render/rowsread.h"
#include "render/ticket/rowquery.h"

#include <QString>
#include <optional>
#include <vector>

namespace kp::render {

// Equal open rows of the round among `grouped` summed into one row per
// group (the stored KSMark and DelMark are grouping columns), with one value
// each of OrderPID and TblName, in menu order. The rows `alone` take their
// places in that order each as a row of its own, carrying its RNo in
// "ItemRNo" (NULL for a group).
BoundQuery groupedStripQuery(const RoundKeys& keys, const RowsRead& grouped, const std::vector<qint64>& alone);

// The round's rows in ListNo order, every column.
BoundQuery listOrderQuery(const RoundKeys& keys, const RowsRead& rows);

// The number `mark` of the grouped row `group` (of groupedStripQuery), to be
// stored among the rows `grouped` into every row of its group: every
// grouping column compared as the group gave it, NULL matching NULL.
UnstoredNumber groupNumber(const RowsRead& grouped, const db::Recordset& group, const QString& mark);

// One of the ORDERI columns a grouped strip's number is stored by.
bool isGroupColumn(const QString& name);

// Stores a strip or label number (printed strips or labels and the add-on
// rows they carry, or a grouped strip's group) into KSMark; nullopt when it
// names no row. With `onlyEmpty` (a number written again by the next start)
// only rows still open in the round `keys`, whose KSMark is still empty,
// take it.
std::optional<BoundQuery> numberUpdate(const RoundKeys& keys, const UnstoredNumber& n, bool onlyEmpty = false);

}  // namespace kp::render
