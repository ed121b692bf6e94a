#pragma once
// In the grouped strip pass, which rows print alone instead of in a group
// of equal rows: an item followed (in ListNo order) by its add-on rows
// prints a strip of its own that carries exactly those add-ons, and an
// add-on row that no printed item takes prints a strip of its own. The
// other rows are summed into groups. So every add-on is on exactly one
// strip, its own item's.

#include "platform/db/recordset.h"
#include "render/rowsread.h"

#include <QString>
#include <map>
#include <vector>

namespace kp::render {

// Rows that print alone: the first row's place in the list (1 for the
// first) and how many rows from it belong to the strip (the item and its
// add-on rows; 1 for an add-on alone).
struct AloneRows {
    int position = 0;
    int rows = 1;
};

struct GroupedPlan {
    // By the RNo of the first row.
    std::map<qint64, AloneRows> alone;
    // Every other row: the rows the grouped query sums and marks.
    RowsRead grouped;

    std::vector<qint64> aloneRNos() const;
};

// A rule or page-break row, or a row held back under `kpFire` ("^" before
// its remark): no strip in the grouped pass.
bool printsNoGroupedStrip(const QString& itemName, const QString& remark, const QString& kpFire);

// Walks the round's rows in ListNo order (`list`, left on its first row).
// An item takes the add-on rows after it unless it prints no strip (a rule
// or page-break row, a row held back under `kpFire`) or folds none (a rush
// call). A row without a readable RNo stays out of both.
GroupedPlan planGroupedStrips(db::Recordset& list, const QString& kpFire);

}  // namespace kp::render
