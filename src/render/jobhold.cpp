/*
 * Ties a shared busy flag to the lifetime of one object, which either takes the flag or logs a
 * refusal.
 */
#include "render/jobhold.h"

#include "foundation/textlog.h"
#include "platform/core/error.h"

namespace kp::render {

JobHold::JobHold(bool& busy, const QString& procName, const QString& kind, const QString& subject) : busy_(busy) {
    if (busy_) {
        WriteErrLog(procName, ErrorValue{err::InvalidCall,
                                         QStringLiteral("A %1 job is already running; the nested job for %2 was refused")
                                             .arg(kind, subject)});
        return;
    }
    busy_ = held_ = true;
}

JobHold::~JobHold() {
    // A refused job leaves the flag alone, since the running job still owns it.
    if (held_) busy_ = false;
}

}  // namespace kp::render
