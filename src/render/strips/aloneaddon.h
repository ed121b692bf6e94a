#pragma once
// An add-on or taste row ("A1", "AN", "T1", "TN") that prints on a strip or
// label of its own (after a rush call, after a return or a unit strip that
// leaves its add-ons, on the long and ESC/POS strips, or opening its round
// because its dish went in an earlier round) is no rush call and no return
// of its own. A quantity that is not positive (0; NULL, "" and text read as
// 0) says nothing of the kitchen's work: the row prints as the ticket lists
// it under its dish. A negative one under a dish of its round that is not a
// return is a negative add-on: its name and its signed quantity, never an
// order for it. Under a returned dish it is part of the return, and with no
// dish in its round it takes back an extra ordered earlier: both keep the
// return form. A positive quantity keeps the item form.

#include "platform/db/recordset.h"
#include "render/strips/striprow.h"

#include <QString>
#include <optional>
#include <vector>

namespace kp::render {

// The dish an add-on row belongs to: the nearest row before it that is
// neither an add-on nor a rule or page-break row.
enum class AddOnDish {
    Ordered,     // ordered or rush-called in this round
    Returned,    // a return in this round
    OpensRound,  // no dish before it in the round: it went in an earlier one
};

// The dish of every row of a round, read once, in list order: each row's
// is that of the last dish before it, so the cost grows with the rows.
class RoundReading {
public:
    RoundReading() = default;
    // Reads every row of `rs` (the round's rows of the port in list order)
    // through a cursor of its own.
    explicit RoundReading(const db::Recordset& rs);

    // Appends the next row in list order.
    void add(const QString& itemType, const QString& itemName, double qty);
    // The dish of row `index` (from 0); a row that is no add-on has its own
    // reading. Out of range: the round's opening.
    AddOnDish dish(int index) const;
    // Where the dish of row `index` stands (from 0); none when it opens its
    // round.
    std::optional<int> dishIndex(int index) const;
    // Whether a rule or page-break row stands between row `index` and its
    // dish.
    bool behindRule(int index) const;

private:
    std::vector<int> dishes_;  // -1: opens its round
    std::vector<bool> returned_;
    std::vector<bool> behindRule_;
    bool ruleSinceDish_ = false;
    int last_ = -1;
};

// The reading of the rows `rs` reads, built at the first question about them
// and kept while the same rows are asked about: the strips and labels of a
// round ask once per row, and a walk back from each would grow with the
// square of the rows.
const RoundReading& roundReading(const db::Recordset& rs);

// The dish of the current row of `rs` (the round's rows of the port in list
// order).
AddOnDish addOnDish(const db::Recordset& rs);

// Whether the row prints as the ticket lists it instead of as a rush call
// or a return.
bool printsAsListed(const StripRow& row, AddOnDish dish);
// The same for the current row of `rs`, whose dish is read only for a
// negative add-on.
bool printsAsListed(const StripRow& row, const db::Recordset& rs);

// Whether an add-on row (`nextType`, `nextQty`) right after a row of type
// `headType` and quantity `headQty` is listed under it. Under a dish every
// add-on is. After an add-on or taste printed on its own there is no dish of
// this round to list under: a row of 0 (a taste) goes with it, a new extra
// only after a head that takes nothing back, and a negative row never (it
// takes back an extra of its own).
bool listedUnder(const QString& headType, double headQty, const QString& nextType, double nextQty);

// The row as the ticket lists it: its name, and "-" + its remark.
QString listedName(const StripRow& row);
// The quantity a row printed as listed shows: a negative add-on's, with its
// sign; "" for a row of 0.
QString listedQty(const StripRow& row);

}  // namespace kp::render
