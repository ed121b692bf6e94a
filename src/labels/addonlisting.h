#pragma once
// The add-on listing of the "L90P35" and "WINP40" labels: the add-on rows
// that follow the item, joined into one text. The listed rows receive the
// item's label number from the label job, once its labels are accepted.

#include "platform/db/recordset.h"
#include "render/strips/addonfolding.h"

#include <QString>
#include <optional>
#include <vector>

namespace kp::labels {

struct AddOnListing {
    QString text;                 // "/加蛋*2/去冰-少冰"; "" when nothing is listed
    std::vector<qint64> rnos;     // the listed rows
    std::vector<qsizetype> ends;  // for each row: where its text ends
};

// The listed rows whose text is wholly on the label when the listing ends
// the label's text and `lost` characters of that end (blanks not counted)
// did not print.
std::vector<qint64> rowsOnPaper(const AddOnListing& listing, int lost);

// The listing for the item row `rows` stands on, read forward from the item
// up to the first row that is no add-on or the last row, through a cursor
// of its own: `rows` keeps its position whatever happens. Nothing when the
// item is an add-on itself or none follows. The label of one unit lists
// that unit's share.
AddOnListing addOnListing(const db::Recordset& rows, const QString& procName,
                          std::optional<render::UnitShare> unit = std::nullopt);

}  // namespace kp::labels
