#pragma once
// The spooler of the process: folder printers when KITCHENPRINT_PRINTERS_DIR
// names their root, otherwise the machine's print server (CUPS).

#include "platform/spool/spooler.h"

#include <memory>

namespace kp::spool {

// A new spooler chosen from the environment.
std::unique_ptr<Spooler> createSpooler();

// The process spooler, created from the environment on first use unless one
// was installed.
Spooler& spooler();
// Installs `s` (nullptr goes back to the one from the environment); the
// caller keeps ownership. Gives the one installed before (nullptr: none).
Spooler* setSpooler(Spooler* s);

}  // namespace kp::spool
