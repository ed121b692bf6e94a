#pragma once
// Writing a ticket mark into the order round's rows, which keeps the round
// from being printed again, also after a restart.

#include "service/orderround.h"

#include <QtGlobal>

namespace kp::db {
class Connection;
}

namespace kp::service {

// Sets KPMark to `mark` on the open rows of the round (OrderPID, OrderTime,
// KPort). When `maxRNo` is above 0 (the highest row the renderer read) only
// the rows up to it, and the rows no ticket ever prints (no item name, or one
// beginning with "^"), are marked: a row that arrived while the ticket
// printed stays unmarked and is queued by a later poll. Returns the number of
// rows changed; throws on a database error.
qint64 writeKPMark(db::Connection& cn, const QueueGroup& round, const QString& mark, qint64 maxRNo);

// The bound of rows that two prints of one round both read (a ticket and its
// label run): the lower of the two, a bound of 0 meaning "no bound".
qint64 commonBound(qint64 a, qint64 b);

}  // namespace kp::service
