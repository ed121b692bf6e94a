#pragma once
// What a strip takes from the menu table: the kitchen remark appended to the
// item text, and the item code that replaces the name.

#include "render/strips/striprow.h"
#include "render/ticket/ticketrows.h"

#include <QString>
#include <optional>

namespace kp::render {

struct StripMenuText {
    QString menuRemark;               // "" when not asked for or not found
    std::optional<QString> itemCode;  // replaces the name when not empty
};

// Set parts are looked up by name alone (the lowest type number), every
// other item by type number and name; a type number that is not a number
// finds nothing.
StripMenuText lookUpStripMenu(MenuLookup& menu, const StripRow& r, const QString& KPPrintMenuRemark,
                              const QString& KPPrintItemCode);

}  // namespace kp::render
