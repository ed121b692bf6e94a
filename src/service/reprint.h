#pragma once
// The manual reprint (cmdPrintRow): prints the order round of one queue row
// once more on its kitchen port's printer and writes the resulting mark into
// the queue row and into ORDERI.KPMark. Unlike the dispatcher it serves one
// row whatever its result holds, knows no stand-by, backup printer,
// broadcast or second copy, and stops at the first error (it throws).

#include "service/kpmark.h"
#include "service/orderqueue.h"
#include "service/orderround.h"
#include "service/renderers.h"

#include <functional>
#include <vector>

namespace kp::service {

class Reprint {
public:
    // One operation-log line (WriteFGLog): the operation and the message.
    using LogSink = std::function<void(const QString& type, const QString& message)>;

    // Marks go through the service's writer, which writes a refused one
    // again before the next group prints.
    Reprint(MarkWriter& marks, render::KPortRenderer& tmSlip, LabelWindow labels, LogSink writeFGLog);

    // Reprints queue row `row` (rows from 1; below 1 does nothing), routed by
    // the first port of its code in `ports`.
    void cmdPrintRow(OrderQueue& queue, int row, const std::vector<KitchenPort>& ports);

private:
    struct Outcome {
        QString mark;
        render::RowsRead rows;  // the rows the print read
    };
    Outcome ticketPort(const QueueGroup& g, const KitchenPort& p);
    Outcome labelPort(const QueueGroup& g, const KitchenPort& p);
    bool printTicket(const QueueGroup& g, const QString& printer, const QString& printList,
                     const QString& printItem);
    void writeMark(OrderQueue& queue, int row, const QueueGroup& g, const Outcome& o);
    void logPrinted(const QueueGroup& g, const QString& printer);

    MarkWriter& marks_;
    render::KPortRenderer& tmSlip_;
    LabelWindow labels_;
    LogSink writeFGLog_;
};

}  // namespace kp::service
