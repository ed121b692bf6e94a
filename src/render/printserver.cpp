/*
 * Passes the question to the shared spooler at each call and caches nothing.
 */
#include "render/printserver.h"

#include "platform/spool/processspooler.h"

namespace kp::render {

bool printServerAway() { return spool::spooler().serverLost(); }

}  // namespace kp::render
