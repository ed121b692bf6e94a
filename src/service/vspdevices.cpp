/*
 * Asks the control for its device count once, then collects the names in index order.
 */
#include "service/vspdevices.h"

#include "platform/printdoc/printcontrol.h"

namespace kp::service {

QStringList vspDevices(printdoc::PrintControl& vsp) {
    QStringList names;
    const int n = vsp.NDevices();
    for (int i = 0; i < n; ++i) names << vsp.Devices(i);
    return names;
}

}  // namespace kp::service
