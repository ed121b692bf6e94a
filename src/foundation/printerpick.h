#pragma once
// Choosing among the installed printers: the list a print control gives,
// and the pick list the operator chooses from.

#include <QString>
#include <QStringList>

namespace kp::printdoc {
class PrintControl;
}

namespace kp {

class PickListDialog;

// Devices(0) to Devices(NDevices() - 1), read afresh.
QStringList vspDevices(printdoc::PrintControl& vsp);

// Lets the operator pick one of `printers` (code: the index from 0,
// description: the name). True with the name in `picked`; false when
// cancelled.
bool pickPrinter(PickListDialog& pick, const QStringList& printers, QString& picked);

}  // namespace kp
