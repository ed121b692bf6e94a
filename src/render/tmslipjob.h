#pragma once
// The state of the job the renderer window is printing: set by the order
// ticket's set-up, read by the ticket's parts and by the strips of the same
// job. Every job starts from a fresh one.

#include "platform/db/recordset.h"
#include "render/ticket/orderround.h"

#include <QString>

namespace kp::render {

struct TMSlipJob {
    // Shared with the strips (named as the window names them).
    QString KPortOrderNote;
    bool KPortBellDone = false;
    QString KPortTitle;
    QString KPortSortMode;
    int KPortItemCount = 0;
    double KPortQtyTotal = 0;

    // Between the strip driving and the strips: the mark ("0000") the item
    // of the next strip carries, which its folded add-on rows receive ("" on
    // a reprint); and how many add-on rows after the item row the add-on
    // listing strip listed and stepped back over, for the driving to skip.
    QString stripMark;
    int addOnsListed = 0;

    // Values the set-up reads for the rest of the job.
    OrderHeader header;
    bool takeOut = false;
    QString areaRemark;
    db::Recordset items;  // the round's item rows
    QString orderUser;
    QString deptCode;
    QString deptName;
    QString deptRemark;
    QString storedMark;
};

}  // namespace kp::render
