#pragma once
// Folding the add-on rows that follow an item into the item's strip: their
// texts are joined (or listed one per line) and each row gets the item's
// strip mark.

#include "platform/db/connection.h"
#include "platform/db/recordset.h"

#include <QString>
#include <optional>
#include <vector>

namespace kp::render {

struct StripRow;

// Unit `unit` (from 1) of the `units` labels or strips of one item.
struct UnitShare {
    int units = 1;
    int unit = 1;
};

struct FoldForm {
    bool oneLineEach = false;  // KPSlipA1Line "Y"
    // The listing strip's rule: an add-on with the item's own quantity
    // (above 1) is joined without it.
    std::optional<double> itemQty;
    // Strips that print returns with their add-ons mark a quantity whose
    // absolute value is above 1 ("*-2"), not only one above 1.
    bool absQty = false;
    // One per line, each line beginning with "-".
    bool dashEachLine = false;
    // The label or strip of one unit of an item printed unit by unit: it
    // lists that unit's share of the add-ons.
    std::optional<UnitShare> unit{};
};

// What one unit of an item printed unit by unit gets of an add-on row:
// an add-on ("A1", "AN") of a whole positive quantity q is shared out, each
// of the u units getting q div u and the first q mod u one more; one of any
// other quantity (0, a fraction, a negative; empty or text reads as 0) goes
// with the first unit as ordered. A taste or option ("T1", "TN") goes with
// every unit whatever its quantity, per unit when it is a positive multiple
// of u, else as ordered. Nothing when the unit gets none (it does not list
// the row); without a share, as ordered.
std::optional<double> unitAddOnQty(const StripRow& a, std::optional<UnitShare> unit);

// Where folded rows are marked: `mark` into KSMark by RNo; no update when
// `mark` is empty or there is no connection.
struct FoldMarking {
    db::Connection* cn = nullptr;
    QString mark;
};

struct FoldResult {
    QString text;  // "" when nothing was folded
    int folded = 0;
    std::optional<qint64> lastRNo;  // of the last row walked
    std::vector<qint64> rnos;       // of the listed rows that have one
    std::vector<qsizetype> ends;    // for each of `rnos`: where its text ends
};

// From the current (item) row, walks the add-on rows after it, at most the
// recordset's row count. Leaves the recordset on the last row folded, on the
// item when the next row is no add-on, or on the last row at the end. A row
// without a readable RNo is folded but not marked. Failures are recorded
// under `procName`; a failed move ends the walk.
FoldResult foldAddOns(db::Recordset& rs, const FoldForm& form, const FoldMarking& marking, const QString& procName);

// Steps back from where the folding stopped to the first row, going
// backwards, whose RNo is not above `itemRNo`. Never before the first row;
// a row whose RNo cannot be read ends it there.
void moveBackToItem(db::Recordset& rs, qint64 itemRNo, qint64 runningRNo, const QString& procName);

}  // namespace kp::render
