#pragma once
// The texts of the ESC/POS ticket's body rows and of its strips' item lines.
// Data texts lose their control characters here, before they become printer
// bytes.

#include "render/strips/striprow.h"
#include "render/ticket/ticketrows.h"

#include <QString>

namespace kp::render {

// " -" + name for the set parts "S2" and "SX", " (" + name + ") " for the
// add-ons "A1", "T1", "AN" and "TN", else the name.
QString escItemName(const QString& itemName, const QString& itemType);

// A body row: the name, "-" + caption when there is one, " x" + quantity.
QString escRowLine(const ItemRow& row);
// The remark line under a body row; "" when the row has no remark.
QString escRemarkLine(const ItemRow& row);

// A strip's item line: the name with its caption (a caption "例" or "小" is
// dropped after a name ending in ")"), then " x" + quantity, or for a return
// "[退] " + name + caption + " " + quantity + "份!". An add-on under a dish
// that is no return is no return of its own: `dishReturned` false prints it
// as the ticket lists it, " x" + quantity. A name too long for the 40
// characters the strip prints is shortened (never inside a surrogate pair)
// so that the caption and the quantity print whole.
QString escStripItemLine(const StripRow& row, bool dishReturned);

// The item line as the strip prints it: the first 20 characters padded to 40
// bytes, and characters 21 to 40 when there are more ("" when not); a
// surrogate pair is never split.
struct EscStripLines {
    QString first;
    QString second;
};
EscStripLines escStripLines(const QString& itemLine);

}  // namespace kp::render
