#include "render/ticket/portslipseries.h"

namespace kp::render {

NumberSeries PortSlipSeries(const QString& port, const QString& opDateYMD) {
    if (port.size() <= 4) return {port, opDateYMD};
    return {port.right(4), opDateYMD.right(6) + QStringLiteral("KP")};
}

}  // namespace kp::render
