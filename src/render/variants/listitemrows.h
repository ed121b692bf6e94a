#pragma once
// The rows of the item-list ticket as plain data: one table row per item
// row of the round, returns and rush calls flagged for red, and the two
// counts of its footer. Drawing them is the ticket's step.

#include "render/ticket/ticketrows.h"

#include <QStringList>
#include <vector>

namespace kp::render {

struct ListItemLine {
    QStringList cells;  // the name cell and the quantity cell
    bool red = false;   // a return or a rush call: after the notice line, in red
    bool rule = false;  // a rule or page-break row: a short rule instead of cells
    bool operator==(const ListItemLine&) const = default;
};

struct ListItemBody {
    std::vector<ListItemLine> lines;
    int itemCount = 0;      // rows that are neither set parts nor add-ons
    int positiveCount = 0;  // rows with a quantity above 0
};

// `tblName`: the order's table, before the name of every row with a
// positive quantity. `listOrder`: the round's rows in list order when
// `rows` were sorted, so that each add-on reads with its own dish, not
// with its sorted neighbours; null when `rows` are in list order.
ListItemBody buildListItemRows(const std::vector<ItemRow>& rows, const QString& tblName,
                               const std::vector<ItemRow>* listOrder = nullptr);

}  // namespace kp::render
