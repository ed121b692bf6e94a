/*
 * Chooses the process's spooler: an installed one comes first, otherwise one is created from the
 * environment at first use and kept.
 */
#include "platform/spool/processspooler.h"

#include "platform/spool/cupsspooler.h"
#include "platform/spool/folderspooler.h"

#include <utility>

namespace kp::spool {
namespace {

std::unique_ptr<Spooler>& fromEnvironment() {
    static std::unique_ptr<Spooler> s;
    return s;
}

Spooler*& installed() {
    static Spooler* s = nullptr;
    return s;
}

}  // namespace

std::unique_ptr<Spooler> createSpooler() {
    const QString root = qEnvironmentVariable("KITCHENPRINT_PRINTERS_DIR");
    if (!root.isEmpty()) return std::make_unique<FolderSpooler>(root);
    return std::make_unique<CupsSpooler>();
}

Spooler& spooler() {
    // Tested at each call, so installing or removing a spooler takes effect at once and leaves the
    // environment's one alive.
    if (installed()) return *installed();
    if (!fromEnvironment()) fromEnvironment() = createSpooler();
    return *fromEnvironment();
}

Spooler* setSpooler(Spooler* s) { return std::exchange(installed(), s); }

}  // namespace kp::spool
