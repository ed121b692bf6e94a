#include "service/roundpaper.h"

#include "service/orderround.h"

namespace kp::service {

QString RoundPaper::markOnPaper() const {
    if (ticketOnPaper) return formatMark(ticketNo);
    // A second copy's lone first copy, or a broadcast's first targets.
    if (firstDone || !targetsDone.empty()) return mark;
    return {};
}

}  // namespace kp::service
