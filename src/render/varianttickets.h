#pragma once
// What the dispatcher uses of the ticket variants of the ticket renderer:
// the 58 mm ticket, the ESC/POS ticket and the item-list ticket. Each call
// is one entry of its own, empty until that variant is built, so a port of a
// variant that is not there stays pending instead of failing. The variants
// number their jobs in the ticket renderer's KPortSlipNo and report the rows
// they read in its KPortRNos: the entries and the ticket renderer belong to
// the same renderer.

#include <QString>
#include <functional>

namespace kp::render {

// One variant's call: one order round on `pvPrinter`, the ticket when
// `pvPrintList` is "Y", the strips when `pvPrintItem` is "Y". False when the
// round could not be printed; True when done or when nothing was to print.
using VariantTicketCall =
    std::function<bool(const QString& pvOrderPID, const QString& pvOrderTime, const QString& pvKPort,
                       const QString& pvPrinter, const QString& pvPrintList, const QString& pvPrintItem,
                       bool pvPreview)>;

struct VariantTickets {
    VariantTicketCall PrintList58;
    VariantTicketCall ESCKPort;
    VariantTicketCall PrintListItem;
};

}  // namespace kp::render
