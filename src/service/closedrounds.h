#pragma once
// The saved records of rounds that were closed between a stop and the next
// start.

#include "service/roundrecords.h"

namespace kp::db {
class Connection;
}

namespace kp::service {

// Drops each record of `records` whose round no longer has an open row (the
// order was settled or removed since the stop), with one text-log line:
// nothing would take it, and every later stop would save it again. While
// the database does not answer, every record is kept.
void dropClosedRounds(db::Connection& cn, RoundRecords& records);

}  // namespace kp::service
