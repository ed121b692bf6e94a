#pragma once
// The state of the job the ticket renderer is printing: set by the order
// ticket's set-up, read by the ticket's parts and by the strips of the same
// job. Every job starts from a fresh one.

#include "platform/db/recordset.h"
#include "render/ticket/orderround.h"

#include <QString>
#include <vector>

namespace kp::render {

struct TicketJob {
    // Shared with the strips (named as the renderer names them).
    QString KPortOrderNote;
    bool KPortBellDone = false;
    QString KPortTitle;
    QString KPortSortMode;
    int KPortItemCount = 0;
    double KPortQtyTotal = 0;

    // What the last strip printed besides its item row: how many add-on
    // rows after it it folded (the driving goes on after them) and the RNo
    // of each (the driving marks them with the item's number once the strip
    // has reached the printer; a strip never marks a row itself).
    int foldedRows = 0;
    std::vector<qint64> foldedRNos;
    void clearFolded() {
        foldedRows = 0;
        foldedRNos.clear();
    }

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
