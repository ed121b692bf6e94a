#pragma once
// The manual reprint (cmdPrintRow): prints the order round of one queue row
// once more on its kitchen port's printer and writes the resulting mark into
// the queue row and into ORDERI.KPMark. It serves every port type the
// dispatcher prints, as the dispatcher prints it (the second copy of
// "EPSON2C" and "EPSONP2" included), but one row whatever its result holds,
// always on the port's own printer (no stand-by, no backup printer, no
// broadcast), and it stops at the first error (it throws).

#include "service/kpmark.h"
#include "service/orderqueue.h"
#include "service/orderround.h"
#include "service/renderers.h"

#include <functional>
#include <optional>
#include <vector>

namespace kp::service {

class Reprint {
public:
    // One operation-log line (WriteFGLog): the operation and the message.
    using LogSink = std::function<void(const QString& type, const QString& message)>;

    // A variant's call may be empty until it is built; its ports then print
    // nothing. Marks go through the service's writer, which writes a refused
    // one again before the next group prints.
    Reprint(MarkWriter& marks, render::KPortRenderer& tmSlip, LabelRunSource labels, LogSink writeFGLog,
            render::VariantTickets variants = {});

    // Reprints queue row `row` (rows from 1; below 1 does nothing), routed by
    // the first port of its code in `ports`.
    void cmdPrintRow(OrderQueue& queue, int row, const std::vector<KitchenPort>& ports);

private:
    struct Outcome {
        QString mark;
        render::RowsRead rows;  // the rows the print read
    };
    Outcome ticketPort(const QueueGroup& g, const KitchenPort& p, PortKind kind);
    Outcome variantPort(const QueueGroup& g, const KitchenPort& p, const render::VariantTicketCall& call);
    Outcome labelPort(const QueueGroup& g, const KitchenPort& p);
    bool printTicket(const QueueGroup& g, const QString& printer, const QString& printList,
                     const QString& printItem, const std::optional<QString>& noSort = std::nullopt);
    Outcome printed(const QueueGroup& g, const QString& printer);
    Outcome failed(const QueueGroup& g, const QString& printer);
    void writeMark(OrderQueue& queue, int row, const QueueGroup& g, const Outcome& o);
    void logPrinted(const QueueGroup& g, const QString& printer);

    MarkWriter& marks_;
    render::KPortRenderer& tmSlip_;
    LabelRunSource labels_;
    LogSink writeFGLog_;
    render::VariantTickets variants_;
};

}  // namespace kp::service
