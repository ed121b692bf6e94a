#pragma once
// The add-on listing of the single labels of "L90P35" and "WINP40" ports:
// the add-on rows that follow the item, joined into one text, each row
// marked with the item's label number.

#include "platform/db/recordset.h"

#include <QString>

namespace kp::labels {

// The listing for the item row `rows` stands on ("/加蛋*2/去冰-少冰"), read
// forward from the item up to the first row that is no add-on or the last
// row, through a cursor of its own: `rows` keeps its position whatever
// happens. "" when the item is an add-on itself or none follows. Each
// listed row's KSMark becomes `printSNo`, except on a reprint ("補...");
// a mark that cannot be written is recorded under `procName` and the
// listing goes on.
QString addOnListing(const db::Recordset& rows, const QString& printSNo, const QString& procName);

}  // namespace kp::labels
