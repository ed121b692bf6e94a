#pragma once
// The cash-drawer pulse as a raw spooler job of its own: the label printers
// sound their bell with it.

#include <QString>

namespace kp::spool {
class Spooler;
}

namespace kp {

// Sends one raw job "BEEP" holding the drawer pulse (ESC p, pin 2, 100 ms on,
// 500 ms off) to the printer. A printer that is not installed gives the box
// "Open Printer Error:" + its name and sends nothing (no box while the print
// server does not answer). A job the spooler
// refuses is recorded under "fdDO3_OPENCASHDRAWER_WINDRV"; the caller is
// never told.
void OPENCASHDRAWER_WINDRV(const QString& pvPrinter);
void OPENCASHDRAWER_WINDRV(const QString& pvPrinter, spool::Spooler& spooler);

}  // namespace kp
