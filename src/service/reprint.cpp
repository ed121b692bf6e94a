/*
 * Prints one queue row's round again and records the outcome in the row and the database.
 * cmdPrintRow picks a print method by port kind; that method returns an Outcome, a mark with the
 * rows it covers, and writeMark stores it. The ticket renderer serves the tickets, the variants
 * and a label port's ticket, and carries the slip number and row numbers out of a print. Both are
 * therefore cleared before a print and read before the next one.
 */
#include "service/reprint.h"

#include "platform/core/error.h"
#include "service/kpmark.h"
#include "service/variantcall.h"

namespace kp::service {
namespace {

QString sendType(const QString& port) { return port + QStringLiteral("送廚"); }

}  // namespace

Reprint::Reprint(MarkWriter& marks, render::KPortRenderer& tmSlip, LabelRunSource labels, LogSink writeFGLog,
                 render::VariantTickets variants)
    : marks_(marks),
      tmSlip_(tmSlip),
      labels_(std::move(labels)),
      writeFGLog_(std::move(writeFGLog)),
      variants_(std::move(variants)) {}

void Reprint::cmdPrintRow(OrderQueue& queue, int row, const std::vector<KitchenPort>& ports) {
    if (row < 1) return;
    const QueueGroup g = queue.group(row);
    // A row without a port, like one with an unknown port below, skips writeMark: only the queue
    // row shows the result, and ORDERI is left alone.
    if (g.KPort.isEmpty()) {
        queue.setResult(row, kNoPortMark);
        return;
    }
    const KitchenPort* found = findKitchenPort(ports, g.KPort);
    if (!found) {
        queue.setResult(row, kUnknownPortMark);
        return;
    }
    const KitchenPort port = *found;
    switch (const PortKind kind = portKindOf(port.KPortType)) {
        case PortKind::Ticket:
        case PortKind::PList:
            writeMark(queue, row, g, ticketPort(g, port, kind));
            return;
        case PortKind::TicketTwice:
            // The first copy's Outcome is taken and stored before the second print clears the
            // renderer's numbers. The second print's return value does not change the mark.
            writeMark(queue, row, g, ticketPort(g, port, kind));
            // The second copy, without strips, under the mark just written.
            printTicket(g, port.KPortName, port.PrintList, QStringLiteral("N"));
            return;
        case PortKind::PList58:
        case PortKind::PrintEsc:
        case PortKind::PListItem:
            // With an empty call the row keeps the result it had and no mark is written.
            if (const render::VariantTicketCall& call = variantCall(variants_, kind))
                writeMark(queue, row, g, variantPort(g, port, call));
            return;
        case PortKind::Label:
            writeMark(queue, row, g, labelPort(g, port));
            return;
        case PortKind::Other:
            return;  // the dispatcher does not print it either
    }
}

Reprint::Outcome Reprint::ticketPort(const QueueGroup& g, const KitchenPort& p, PortKind kind) {
    // "PLIST" keeps the rows in their list order, as the dispatcher prints it.
    std::optional<QString> noSort;
    if (kind == PortKind::PList) noSort = QStringLiteral("Y");
    if (!printTicket(g, p.KPortName, p.PrintList, p.PrintItem, noSort)) return failed(g, p.KPortName);
    return printed(g, p.KPortName);
}

Reprint::Outcome Reprint::variantPort(const QueueGroup& g, const KitchenPort& p, const render::VariantTicketCall& call) {
    // The variants number their jobs in the ticket renderer.
    tmSlip_.setKPortSlipNo(0);
    tmSlip_.setKPortRNos({});
    if (!call(g.OrderPID, g.OrderTime, g.KPort, p.KPortName, p.PrintList, p.PrintItem, false))
        return failed(g, p.KPortName);
    return printed(g, p.KPortName);
}

// Reads the number and rows from the ticket renderer, so it must run before another print clears
// them.
Reprint::Outcome Reprint::printed(const QueueGroup& g, const QString& printer) {
    logPrinted(g, printer);
    return {formatMark(tmSlip_.KPortSlipNo()), tmSlip_.KPortRNos()};
}

Reprint::Outcome Reprint::failed(const QueueGroup& g, const QString& printer) {
    writeFGLog_(sendType(g.KPort), QStringLiteral("送廚失敗, 印表機:") + printer);
    return {kFailedMark, {}};
}

Reprint::Outcome Reprint::labelPort(const QueueGroup& g, const KitchenPort& p) {
    LabelPortTicket ticket;
    render::RowsRead rows;
    // Remark names the printer for a ticket that goes out ahead of the labels. If that ticket
    // fails, the failure is logged and the label run still follows.
    if (p.PrintList == QLatin1String("Y") && !p.Remark.isEmpty()) {
        ticket.called = true;
        ticket.printed = printTicket(g, p.Remark, p.PrintList, QStringLiteral("N"));
        if (ticket.printed) {
            logPrinted(g, p.Remark);
            ticket.slipNo = tmSlip_.KPortSlipNo();
            ticket.maxRNo = tmSlip_.KPortMaxRNo();
            rows = tmSlip_.KPortRNos();
        } else {
            writeFGLog_(sendType(g.KPort), QStringLiteral("標籤出菜單無法失敗, 印表機:") + p.Remark);
        }
    }
    QString passed = labelRunMark(ticket);
    if (!labels_) throw Error(err::ObjectRequired, QStringLiteral("Object required: frmL90"));
    labels::LabelRun& run = labels_();
    // The label run keeps its own slip number and rows, apart from the ticket renderer's, so they
    // need their own reset.
    run.setKPortSlipNo(0);
    run.setKPortRNos({});
    // A failed label run gives kFailedMark even when the ticket above came out.
    if (!run.PrintKPort(g.OrderPID, g.OrderTime, g.KPort, p.KPortName, passed, p.KPortType)) {
        writeFGLog_(sendType(g.KPort), QStringLiteral("送廚失敗, 標籤機:") + p.KPortName);
        return {kFailedMark, {}};
    }
    logPrinted(g, p.KPortName);
    // Without a printed ticket, rows is still default-constructed here; otherwise it holds the
    // ticket's rows.
    return {labelGroupMark(passed, true, run.KPortSlipNo()), render::RowsRead::common(rows, run.KPortRNos())};
}

// A call that returns True without printing leaves 0 behind ("0000"), never
// the number of another round.
bool Reprint::printTicket(const QueueGroup& g, const QString& printer, const QString& printList,
                          const QString& printItem, const std::optional<QString>& noSort) {
    tmSlip_.setKPortSlipNo(0);
    tmSlip_.setKPortRNos({});
    return tmSlip_.PrintKPort(g.OrderPID, g.OrderTime, g.KPort, printer, printList, printItem, false, noSort);
}

void Reprint::writeMark(OrderQueue& queue, int row, const QueueGroup& g, const Outcome& o) {
    queue.setResult(row, o.mark);
    const std::optional<qint64> changed = marks_.write(g, o.mark, o.rows, QStringLiteral("cmdPrintRow_Click"));
    // No value and a count of 0 are both logged as a failed update; the queue row already shows
    // the mark by then.
    if (!changed || *changed < 1)
        writeFGLog_(QStringLiteral("UpdateKPMark"),
                    QStringLiteral("更新KPMark失敗:") + g.KPort + g.OrderPID + QStringLiteral("-") + g.OrderTime);
}

void Reprint::logPrinted(const QueueGroup& g, const QString& printer) {
    writeFGLog_(sendType(g.KPort), printer + QStringLiteral("列印OK:") + g.OrderPID + QStringLiteral("-") + g.OrderTime);
}

}  // namespace kp::service
