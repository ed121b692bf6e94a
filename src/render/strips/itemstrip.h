#pragma once
// The item strip layout shared by the standard strip and the add-on listing
// strip: one document for one item row with its add-ons folded in. The two
// differ in the header, in how they turn red and back, in the equal-quantity
// add-on form and in where they leave the recordset.

#include "platform/db/recordset.h"
#include "render/strips/striplayout.h"

namespace kp::render {

enum class StripKind { Standard, AddOnListing };

class ItemStrip : StripLayout {
public:
    ItemStrip(TicketRenderer& renderer, StripKind kind, StripCall call);
    // True when the strip reached the printer.
    bool print(db::Recordset& rs);

private:
    void standardHead(StripDocument& doc);
    void headerLine(StripDocument& doc);
    // A return or rush call turns red after the header.
    void redTurn(StripDocument& doc);
    // ZENTO's order and serving times, else the kit's time line.
    void timeLines(StripDocument& doc);
    void itemTable(StripDocument& doc);
    void addOns(StripDocument& doc, db::Recordset& rs);
    void footerAndTable(StripDocument& doc);

    StripKind kind_;
    bool red_ = false;    // the standard strip prints red from here on
};

}  // namespace kp::render
