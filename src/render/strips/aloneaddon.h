#pragma once
// An add-on or taste row ("A1", "AN", "T1", "TN") that prints on a strip or
// label of its own (after a rush call, after a return or a unit strip that
// leaves its add-ons, on the long and ESC/POS strips, or opening its round
// because its dish went in an earlier round) is no rush call and no return
// of its own. A quantity that is not positive (0; NULL, "" and text read as
// 0) says nothing of the kitchen's work: the row prints as the ticket lists
// it under its dish. So does a negative one under a dish of its round that
// is not a return. Under a returned dish it is part of the return, and with
// no dish in its round it takes back an extra ordered earlier: both keep the
// return form. A positive quantity keeps the item form.

#include "platform/db/recordset.h"
#include "render/strips/striprow.h"

#include <QString>

namespace kp::render {

// The dish an add-on row belongs to: the nearest row before it that is
// neither an add-on nor a rule or page-break row.
enum class AddOnDish {
    Ordered,     // ordered or rush-called in this round
    Returned,    // a return in this round
    OpensRound,  // no dish before it in the round: it went in an earlier one
};

// The dish of the current row of `rs` (the round's rows of the port in list
// order), read through a cursor of its own.
AddOnDish addOnDish(const db::Recordset& rs);

// Whether the row prints as the ticket lists it instead of as a rush call
// or a return.
bool printsAsListed(const StripRow& row, AddOnDish dish);
// The same for the current row of `rs`, whose dish is read only for a
// negative add-on.
bool printsAsListed(const StripRow& row, const db::Recordset& rs);

// Whether an add-on row (`nextType`, `nextQty`) right after a row of type
// `headType` is listed under it. After an add-on that prints on its own
// there is no dish of this round to list a negative add-on under: it takes
// back an extra, a return of its own, on the ticket and labels as on its
// strip.
bool listedUnder(const QString& headType, const QString& nextType, double nextQty);

// The row as the ticket lists it: its name, and "-" + its remark.
QString listedName(const StripRow& row);

}  // namespace kp::render
