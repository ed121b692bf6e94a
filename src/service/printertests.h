#pragma once
// The printer tests: the start-up test prints one test slip on each distinct
// receipt printer of the kitchen ports, the single-port test one on the
// printer of the selected port.

#include "service/orderirecord.h"
#include "service/orderround.h"
#include "service/testslip.h"
#include "service/windowsettings.h"

#include <QStringList>
#include <vector>

namespace kp::service {

// False when kitchen tickets go out as raw ESC/POS bytes (parameter
// KPPrintESC "Y", any case): the start-up test then prints nothing.
bool startUpTestWanted(const ParamReader& param);

// The start-up pass over the ports in grid order. A printer is met once: its
// first port decides, and only the receipt types ("EPSONTM", "PLIST",
// "EPSON2C", "EPSONP2") get a slip, with an operation-log line before it.
// Empty names and network printers ("\\" first) are passed over. Returns
// every distinct printer met, in order. A failing port is passed over.
QStringList startUpTestPass(const std::vector<KitchenPort>& ports, OrderIRecord& fvOrderI, TestSlip& slip,
                             const TestSlip::LogSink& writeFGLog);

// The single-port test: a slip on the port's printer for an "EPSONTM" port,
// nothing for the other types.
void printPortTest(const KitchenPort& port, OrderIRecord& fvOrderI, TestSlip& slip);

}  // namespace kp::service
