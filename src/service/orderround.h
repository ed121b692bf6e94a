#pragma once
// What the dispatch service reads of the order items and the kitchen ports:
// the queue group it queues, the kitchen port it routes by, the printer
// types and the ticket marks.

#include <QString>
#include <QtGlobal>
#include <vector>

namespace kp::ui {
class GridModel;
}

namespace kp::service {

// Marks of the queue's result column. "-" and "--" live in the queue only;
// a number or "9999" is also stored in ORDERI.KPMark.
inline const QString kNoPortMark = QStringLiteral("-");
inline const QString kUnknownPortMark = QStringLiteral("--");
inline const QString kFailedMark = QStringLiteral("9999");

// A ticket number as it is shown and stored: "0000", five digits and more
// beyond 9999.
QString formatMark(qint64 slipNo);

// One row of the queue: the order round's keys and the result (the stored
// KPMark when queued, "" for NULL, later the dispatcher's mark).
struct QueueGroup {
    QString OrderTime;
    QString OrderPID;
    QString KPort;
    QString KPMark;
};

// A round as the text log names it: "K1A1-12:00:00".
QString roundName(const QueueGroup& g);

// One kitchen port as the port grid holds it.
struct KitchenPort {
    QString KPort;
    QString KPortType;
    QString KPortName;
    QString PrintList;
    QString PrintItem;
    QString Remark;
};

// What a printer type asks of the dispatcher.
enum class PortKind {
    Ticket,        // "EPSONTM"
    TicketTwice,   // "EPSON2C", "EPSONP2": a second ticket without strips follows
    PList,         // "PLIST": the ticket with its sort setting off
    PList58,       // "PLIST58"
    PrintEsc,      // "PRINTESC"
    PListItem,     // "PLISTITEM"
    Label,         // "L90P35", "WINP35", "WINP40"
    Other,         // anything else: the group stays pending
};
PortKind portKindOf(const QString& KPortType);

// Ports whose code ends in "AK" or "KA" send their tickets to every ticket
// printer that takes broadcasts, whatever the port grid says of them.
bool isBroadcastPort(const QString& KPort);
// A broadcast reaches the ports of the types "EPSONTM", "EPSON2C" and
// "EPSONP2", except port "PB" and ports whose remark is "NAK".
bool takesBroadcast(const KitchenPort& port);

// The first port of that code, in grid order; nullptr when none.
const KitchenPort* findKitchenPort(const std::vector<KitchenPort>& ports, const QString& KPort);

// The ports of the kitchen-port grid (columns 1 to 6 below the heading).
std::vector<KitchenPort> kitchenPortsOf(const ui::GridModel& fgKPort);

}  // namespace kp::service
