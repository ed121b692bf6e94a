#pragma once
// What the round's rows in list order say of each row of the ticket: an
// add-on's dish and how it was ordered. A ticket sorted by type or grouped
// takes it from there, not from its sorted neighbours: a taste sorted away
// from its dish is still its dish's, and folds under no other.

#include "render/strips/aloneaddon.h"
#include "render/ticket/ticketrows.h"

#include <optional>
#include <vector>

namespace kp::render {

struct TicketRowReading {
    AddOnDish dish = AddOnDish::OpensRound;
    std::optional<ItemRow> dishRow;  // the dish's row; none when it opens its round
    // False when the rows a grouped row sums do not agree on their dish: it
    // reads as before, from the rows around it.
    bool known = true;
};

// `listOrder`: the round's rows in list order when `rows` were sorted or
// grouped; null when `rows` are in list order themselves.
std::vector<TicketRowReading> readTicketRows(const std::vector<ItemRow>& rows, const std::vector<ItemRow>* listOrder);

// Whether two rows are the same menu line (a grouped row and the rows it
// sums; the type number aside).
bool sameLine(const ItemRow& a, const ItemRow& b);

}  // namespace kp::render
