#pragma once
// A piece of paper whose print job an outage of the print server cut
// (created without its document, or sent without an answer), and what it
// means for its round when the server turns out to hold the job: the
// round's ticket on paper, its second copy out, a broadcast station served,
// strip or label numbers to store, or an ESC/POS strip (which stores no
// number) on paper. A job the server lost prints again.

#include "platform/spool/spooltypes.h"
#include "render/roundresume.h"
#include "render/rowsread.h"
#include "service/orderround.h"

#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace kp::service {

struct CutPiece {
    enum class Kind { Ticket, Copy, Target, Numbers, EscStrip, Other };
    QueueGroup round;
    Kind kind = Kind::Other;
    qint64 ticketNo = 0;        // Ticket, Target
    render::RowsRead rows;      // the rows the ticket read; EscStrip: the strip's row
    QString target;             // Target: the station
    std::vector<render::UnstoredNumber> numbers;  // Numbers
};

// A cut job as a stop saves it: the job and, when the program knew it, its
// piece.
struct CutJobRecord {
    spool::CutJob job;
    std::optional<CutPiece> piece;
};

}  // namespace kp::service
