/*
 * Advances two independent counters on every tick; from a fresh start with a cycle time of 4, tick
 * 60 reports both duties.
 */
#include "service/servicetick.h"

namespace kp::service {

ServiceTick::Due ServiceTick::count(double cycleTime) {
    ++poll_;
    ++check_;
    Due due;
    if (poll_ >= cycleTime) {
        poll_ = 0;
        due.poll = true;
    }
    if (check_ >= kCheckEvery) {
        check_ = 0;
        due.printerCheck = true;
    }
    return due;
}

}  // namespace kp::service
