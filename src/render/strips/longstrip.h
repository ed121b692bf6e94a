#pragma once
// The long strip: one item row in a larger layout with its running number
// in the job, the waiter, the add-ons listed under a set head and the
// number of items of the round; and the older simple strip, which is the
// same layout without the add-on lines, job log or table-name choice.

#include "platform/db/recordset.h"
#include "render/strips/itemstrip.h"
#include "render/strips/striprow.h"

#include <QString>

namespace kp::render {

class TicketRenderer;
class StripDocument;
struct TicketSettings;

enum class LongStripKind { Long, OlderSimple };

class LongStrip {
public:
    // `call`: the number, the running number, the item count and the waiter.
    LongStrip(TicketRenderer& renderer, LongStripKind kind, StripCall call);
    // True when the strip reached the printer.
    bool print(db::Recordset& rs);

private:
    void readRow(const db::Recordset& rs);
    void head(StripDocument& doc);
    void itemTable(StripDocument& doc);
    void setHeadAddOns(StripDocument& doc, db::Recordset& rs);
    void footer(StripDocument& doc);
    QString rowText() const;

    TicketRenderer& w_;
    const TicketSettings& s_;
    LongStripKind kind_;
    StripCall c_;
    QString proc_;
    StripRow row_;
    QString caption_;
    bool listed_ = false;  // an add-on alone, as the ticket lists it
};

}  // namespace kp::render
