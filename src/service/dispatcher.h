#pragma once
// The dispatcher (ScanKPortOrder): works through the pending groups of the
// order queue, routes each to its kitchen port's printer and renderer, and
// writes the resulting mark into the queue and into ORDERI.KPMark.

#include "service/kpmark.h"
#include "service/orderqueue.h"
#include "service/orderround.h"
#include "service/renderers.h"

#include <functional>
#include <map>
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
    // Numbers and marks on paper that never reached the database are named
    // in the text log.
    ~Dispatcher();
    Dispatcher(const Dispatcher&) = delete;
    Dispatcher& operator=(const Dispatcher&) = delete;

    // One scan: from the first pending row to the last row of the queue
    // (the row count read again before each row), pumping events after each.
    // `stopBeforeNext` is asked before each row, and a stop signal ends the
    // scan there too, so a waiting exit runs once the group in flight is
    // marked. Numbers and marks the database refused earlier are written
    // first; while one stays unwritten nothing more prints. True when a
    // pending row was found.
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
    // What a lost database interrupted of a round, kept while the program
    // runs so that the round continues after the reconnect: its ticket on
    // paper is not printed again, only what it still owes.
    struct RoundPaper {
        QueueGroup round;
        bool ticketOnPaper = false;
        qint64 ticketNo = 0;
        render::RowsRead ticketRows;  // the rows a label port's ticket read
        // A port with a second copy: the first one (with its strips) is done,
        // with this mark and these rows; the second copy is owed.
        bool firstDone = false;
        QString mark;
        render::RowsRead rows;
        bool bellDone = false;  // a label port's bell
        // A broadcast: the printers whose ticket is out, under `mark`.
        std::set<QString> targetsDone;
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
    void log(const QString& type, const QString& message);
    void resetTicketNumbers();
    // One call of the ticket renderer for the round, continued as `resume`
    // says; the strip numbers it could not store are kept.
    bool printRound(const QueueGroup& g, const render::RoundResume& resume, const std::function<bool()>& call);
    // After a call that failed: true when the round waits instead of being
    // marked failed. A lost database keeps the round's paper (`paper`, with
    // the ticket the call put on paper) for the reconnect; a round cut by a
    // late stop prints at the next start.
    bool waitsAfter(const QueueGroup& g, RoundPaper paper);
    RoundPaper takePaper(const QueueGroup& g);
    void keepPaper(const QueueGroup& g, RoundPaper paper);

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
    // Rounds a lost database interrupted, by their keys.
    std::map<QString, RoundPaper> papers_;
};

}  // namespace kp::service
