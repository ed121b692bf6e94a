#pragma once
// The add-on rows that follow an item on its labels: the "WINP35" text and
// amount the label job gathers, and the listing of the "L90P35" and "WINP40"
// labels, joined into one text. The listed rows receive the item's label
// number from the label job, once its labels are accepted.

#include "platform/db/recordset.h"
#include "render/strips/addonfolding.h"

#include <QString>
#include <optional>
#include <vector>

namespace kp::labels {

// The add-ons that follow an item: their text ("A B-R*2 "), the sum of
// quantity × price of those with a price, and how many rows they are.
struct AddOns {
    QString text;
    double amount = 0;
    int count = 0;
    std::vector<qint64> rnos;  // the rows listed
};
// Reads forward from the row `rows` stands on, through a cursor of its own.
// On the label of one unit the text and amount are that unit's share (see
// render::unitAddOnQty): an add-on the unit gets n of counts n times its
// price, a taste or option its amount divided by the units, each rounded
// to cents, so the item's labels add up to what was ordered. `count` is
// every add-on row, listed or not.
AddOns addOnsAfter(const db::Recordset& rows, std::optional<render::UnitShare> unit = std::nullopt);

struct AddOnListing {
    QString text;                 // "/加蛋*2/去冰-少冰"; "" when nothing is listed
    std::vector<qint64> rnos;     // the listed rows
    std::vector<qsizetype> ends;  // for each row: where its text ends
};

// The listed rows whose text is wholly on the label when the listing ends
// the label's text and `lost` characters of that end (blanks not counted)
// did not print.
std::vector<qint64> rowsOnPaper(const AddOnListing& listing, int lost);

// The listing for the row `rows` stands on, read forward from it up to the
// first row that is no add-on or the last row, through a cursor of its own:
// `rows` keeps its position whatever happens. Nothing when none follows. A
// label stands on an add-on row only when no dish took it (it opens its
// round): the add-ons after it are listed on its label, as under a dish. The
// label of one unit lists that unit's share.
AddOnListing addOnListing(const db::Recordset& rows, const QString& procName,
                          std::optional<render::UnitShare> unit = std::nullopt);

}  // namespace kp::labels
