/*
 * Holds the rules that map a port's type text, code and remark to how it is printed, and copies
 * the kitchen-port grid into plain KitchenPort records. The functions keep no state, so their
 * results depend on the arguments alone.
 */
#include "service/orderround.h"

#include "platform/text/numbers.h"
#include "platform/ui/gridmodel.h"

namespace kp::service {

QString formatMark(qint64 slipNo) { return text::zeroPad(static_cast<double>(slipNo), 4); }

QString roundName(const QueueGroup& g) { return g.KPort + g.OrderPID + u'-' + g.OrderTime; }

PortKind portKindOf(const QString& KPortType) {
    // The comparison is exact and case-sensitive: "epsontm" falls through to Other.
    if (KPortType == QLatin1String("EPSONTM")) return PortKind::Ticket;
    if (KPortType == QLatin1String("EPSON2C") || KPortType == QLatin1String("EPSONP2")) return PortKind::TicketTwice;
    if (KPortType == QLatin1String("PLIST")) return PortKind::PList;
    if (KPortType == QLatin1String("PLIST58")) return PortKind::PList58;
    if (KPortType == QLatin1String("PRINTESC")) return PortKind::PrintEsc;
    if (KPortType == QLatin1String("PLISTITEM")) return PortKind::PListItem;
    if (KPortType == QLatin1String("L90P35") || KPortType == QLatin1String("WINP35") ||
        KPortType == QLatin1String("WINP40"))
        return PortKind::Label;
    return PortKind::Other;
}

bool isBroadcastPort(const QString& KPort) {
    // Only the last two characters count: "K1AK" matches, "AK1" does not.
    const QString tail = KPort.right(2);
    return tail == QLatin1String("AK") || tail == QLatin1String("KA");
}

bool takesBroadcast(const KitchenPort& port) {
    const PortKind kind = portKindOf(port.KPortType);
    return port.KPort != QLatin1String("PB") && port.Remark != QLatin1String("NAK") &&
           (kind == PortKind::Ticket || kind == PortKind::TicketTwice);
}

// The result points into ports and is valid only while that vector is neither changed nor
// destroyed.
const KitchenPort* findKitchenPort(const std::vector<KitchenPort>& ports, const QString& KPort) {
    for (const KitchenPort& p : ports)
        if (p.KPort == KPort) return &p;
    return nullptr;
}

std::vector<KitchenPort> kitchenPortsOf(const ui::GridModel& fgKPort) {
    std::vector<KitchenPort> ports;
    // Column 6 must exist; a grid with fewer than seven columns gives no ports.
    if (fgKPort.cols() < 7) return ports;
    for (int r = 1; r < fgKPort.rows(); ++r)
        ports.push_back({fgKPort.text(r, 1), fgKPort.text(r, 2), fgKPort.text(r, 3), fgKPort.text(r, 4),
                         fgKPort.text(r, 5), fgKPort.text(r, 6)});
    return ports;
}

}  // namespace kp::service
