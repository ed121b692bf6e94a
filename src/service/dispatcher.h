#pragma once
// The dispatcher (ScanKPortOrder): works through the pending groups of the
// order queue, routes each to its kitchen port's printer and renderer, and
// writes the resulting mark into the queue and into ORDERI.KPMark.

#include "service/kpmark.h"
#include "service/orderqueue.h"
#include "service/orderround.h"
#include "service/renderers.h"

#include <functional>
#include <set>
#include <vector>

namespace kp::db {
class Connection;
}
namespace kp::os {
class Clock;
}

namespace kp::service {

// The window settings the printer choice reads.
struct DispatchSettings {
    QString StandByMode;     // upper-cased
    QString StandByPrinter;  // never empty
};

class Dispatcher {
public:
    // One operation-log line (WriteFGLog): the operation and the message.
    using LogSink = std::function<void(const QString& type, const QString& message)>;
    // True when a printer of exactly this name is installed.
    using InstalledCheck = std::function<bool(const QString& printer)>;

    Dispatcher(db::Connection& cn, Renderers renderers, InstalledCheck isInstalled, LogSink writeFGLog,
               os::Clock& clock);

    // One scan: from the first pending row to the last row of the queue
    // (the row count read again before each row), pumping events after each.
    // `stopBeforeNext` is asked before each row; true ends the scan there, so
    // a waiting exit runs once the group in flight is marked. Marks the
    // database refused earlier are written first; while one stays unwritten
    // nothing more prints. True when a pending row was found.
    bool ScanKPortOrder(OrderQueue& queue, const std::vector<KitchenPort>& ports, const DispatchSettings& settings,
                        const std::function<bool()>& stopBeforeNext = {});

    // Writes the marks the database refused again; true when none is left.
    bool writeUnwrittenMarks();
    // The mark writer, shared with the reprint so its refused marks are
    // written again before the next group prints.
    MarkWriter& marks() { return marks_; }

private:
    struct Route {
        QString printer;
        QString printList;
        QString printItem;
    };

    void dispatch(int row);
    void broadcast(int row, const QueueGroup& g);
    void ticketPort(int row, const QueueGroup& g, const KitchenPort& p, PortKind kind);
    void variantPort(int row, const QueueGroup& g, const KitchenPort& p, PortKind kind);
    void labelPort(int row, const QueueGroup& g, const KitchenPort& p);
    labels::LabelRun& labelRun();
    Route chooseTicketPrinter(const KitchenPort& p);
    bool installed(const QString& printer);
    void noteUnserved(int row, const KitchenPort& p);
    void notePortOnce(const QString& kPort, const QString& why, const QueueGroup& g);
    void markGroup(int row, const QueueGroup& g, const QString& mark, const render::RowsRead& rows);
    // Unprinted rounds wait instead of being marked failed: the database is
    // away, or a stop was asked for.
    bool waits() const;
    void log(const QString& type, const QString& message);
    void resetTicketNumbers();

    db::Connection* cn_;
    MarkWriter marks_;
    Renderers renderers_;
    InstalledCheck isInstalled_;
    LogSink writeFGLog_;
    os::Clock* clock_;

    // The scan in progress.
    OrderQueue* queue_ = nullptr;
    const std::vector<KitchenPort>* ports_ = nullptr;
    const DispatchSettings* settings_ = nullptr;
    // Queue rows whose renderer is not there yet and that were logged once.
    std::set<int> notedUnserved_;
    // Ports missing from the port table, or of a type nothing prints, that
    // the text log has named in this run.
    std::set<QString> notedPorts_;
};

}  // namespace kp::service
