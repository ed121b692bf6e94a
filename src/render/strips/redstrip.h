#pragma once
// The red strip: one item strip printed wholly in the red device font of a
// two-colour receipt printer, at fixed sizes, with none of the standard
// strip's hand-offs. Returns, rush calls and unit strips fold no add-ons.

#include "platform/db/recordset.h"
#include "render/strips/itemstrip.h"
#include "render/strips/striprow.h"

#include <QString>

namespace kp::render {

class TicketRenderer;
class StripDocument;
struct TicketJob;
struct TicketSettings;

class RedStrip {
public:
    RedStrip(TicketRenderer& renderer, StripCall call);
    // True when the strip reached the printer.
    bool print(db::Recordset& rs);

private:
    void readRow(const db::Recordset& rs);
    void lookUpItemCode();
    void head(StripDocument& doc);
    void itemTable(StripDocument& doc, db::Recordset& rs);
    void addOns(StripDocument& doc, db::Recordset& rs);
    void footer(StripDocument& doc);
    QString itemCell() const;

    TicketRenderer& w_;
    const TicketSettings& s_;
    TicketJob& job_;
    StripCall c_;
    StripRow row_;
    QString caption_;
    QString itemName_;
    QString heading_;
    bool listed_ = false;  // an add-on alone, as the ticket lists it
};

}  // namespace kp::render
