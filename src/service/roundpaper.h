#pragma once
// What an outage (a lost database, a print server that does not answer)
// interrupted of a round: kept while the program runs, and saved by a stop
// for the next start, so that the round continues where it stopped: its
// ticket on paper is not printed again, only what it still owes.

#include "render/rowsread.h"
#include "service/orderround.h"

#include <QString>
#include <QtGlobal>
#include <set>
#include <vector>

namespace kp::service {

struct RoundPaper {
    QueueGroup round;
    bool ticketOnPaper = false;
    qint64 ticketNo = 0;
    render::RowsRead ticketRows;  // the rows a label port's ticket read
    // A port with a second copy: the first one (with its strips) is done,
    // with this mark and these rows; the second copy is owed. A broadcast:
    // the first ticket's mark and rows.
    bool firstDone = false;
    QString mark;
    render::RowsRead rows;
    bool bellDone = false;  // a label port's bell
    // A broadcast: the printers whose ticket is out, under `mark`.
    std::set<QString> targetsDone;
    // The rows whose ESC/POS strip is out (such strips store no number).
    std::vector<qint64> escStrips;

    // The ticket on paper whose mark is not written, for the text log; ""
    // when none is.
    QString markOnPaper() const;
};

}  // namespace kp::service
