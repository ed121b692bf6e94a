#pragma once
// The installed printers as a print control lists them.

#include <QStringList>

namespace kp::printdoc {
class PrintControl;
}

namespace kp::service {

// Devices(0) to Devices(NDevices() - 1), read afresh.
QStringList vspDevices(printdoc::PrintControl& vsp);

}  // namespace kp::service
