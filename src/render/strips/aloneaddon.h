#pragma once
// An add-on or taste row ("A1", "AN", "T1", "TN") that prints on a strip of
// its own (after a rush call, after a return or a unit strip that leaves
// its add-ons, on the long and ESC/POS strips) is no rush call and no return
// of its own. A quantity that is not positive (0; NULL, "" and text read as
// 0) says nothing of the kitchen's work: the row prints as the ticket lists
// it under its dish. So does a negative one under a dish that is not a
// return; under a returned dish it is part of the return and keeps the
// return form. A positive quantity keeps the item form.

#include "platform/db/recordset.h"
#include "render/strips/striprow.h"

#include <QString>

namespace kp::render {

// Whether the current row's dish, the nearest row before it that is no
// add-on, is a return; false when no such row comes before it. Read through
// a cursor of its own.
bool dishReturned(const db::Recordset& rs);

// Whether the row prints as the ticket lists it instead of as a rush call
// or a return.
bool printsAsListed(const StripRow& row, bool dishReturned);
// The same for the current row of `rs`, whose dish is read only for a
// negative add-on.
bool printsAsListed(const StripRow& row, const db::Recordset& rs);

// The row as the ticket lists it: its name, and "-" + its remark.
QString listedName(const StripRow& row);

}  // namespace kp::render
