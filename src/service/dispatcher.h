#pragma once
// The dispatcher (ScanKPortOrder): works through the pending groups of the
// order queue, routes each to its kitchen port's printer and renderer, and
// writes the resulting mark into the queue and into ORDERI.KPMark.

#include "service/kpmark.h"
#include "service/orderqueue.h"
#include "service/orderround.h"
#include "service/renderers.h"
#include "service/cutpiece.h"
#include "service/roundpaper.h"

#include <functional>
#include <map>
#include <optional>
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
    // Numbers, marks and tickets on paper that never reached the database
    // are named in the text log and saved for the next start.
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

    // Where a stop saves the rounds on paper that are not in the database
    // yet, and the database they belong to (its connection text, passwords
    // masked). Without it nothing is saved.
    void setRecordFile(QString path, QString database);
    // Takes up what the last stop saved for this database, before the first
    // poll: numbers and marks are written into the rows that still lack
    // them, the rounds on paper continue when their turn comes, and what
    // cannot be written yet waits as during an outage. A file that cannot be
    // read or names another database is set aside, unused.
    void restoreRecords();
    // Where the print server's accepted jobs are watched until it has them
    // for good (read at once: what a crash left is asked about first).
    void setWatchFile(const QString& path);

private:
    struct Route {
        QString printer;
        QString printList;
        QString printItem;
    };
    // What a renderer call prints first: its round's ticket, a second copy
    // of it, or a broadcast target's ticket.
    enum class TicketRole { Round, Copy, Target };

    void dispatch(int row);
    // An earlier group of the same round read and marked every row of it:
    // its mark, for this group's queue row.
    std::optional<QString> markedByEarlierGroup(const QueueGroup& g);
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
    // A job of the call that the print server's outage cut is noted with
    // what its piece means for the round (`role`, `target`).
    bool printRound(const QueueGroup& g, const render::RoundResume& resume, const std::function<bool()>& call,
                    TicketRole role = TicketRole::Round, const QString& target = {});
    void noteCutPiece(const QueueGroup& g, const QList<spool::CutJob>& before, CutPiece piece);
    // Asks the print server about every job an outage cut, before anything
    // prints: a piece it holds counts as on paper for its round, any other
    // prints again. False while it does not answer.
    bool settleCutJobs();
    // Asks the print server about the jobs it accepted and may still lose,
    // before anything prints. False while it does not answer.
    bool settleWatchedJobs();
    static QString pieceName(const QueueGroup& g, TicketRole role, const QString& target);
    // Cleans up, before anything prints, the job each Create-Job without an
    // answer may have left without its document (this run's, or the last
    // stop's). False while the server does not answer.
    bool settleUnansweredCreates();
    void takeOnPaper(CutPiece piece);
    // After a call that failed: true when the round waits instead of being
    // marked failed. A lost database keeps the round's paper (`paper`, with
    // the ticket the call put on paper) for the reconnect; a round cut by a
    // late stop prints at the next start.
    bool waitsAfter(const QueueGroup& g, RoundPaper paper);
    // The database is away or the print server does not answer: rounds
    // wait instead of failing.
    bool outage() const;
    // A print server that stopped answering is told once, and once when it
    // answers again; false while it still does not answer.
    bool printServerAnswers();
    void notePrintServerLost();
    void saveRecords();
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
    // Rounds an outage interrupted, by their keys.
    std::map<QString, RoundPaper> papers_;
    // Broadcasts whose every target failed and whose failure the text log
    // has told: tried again quietly until they print.
    std::set<QString> quietBroadcasts_;
    bool printServerLostNoted_ = false;
    // Pieces whose job an outage cut, by the job ("<printer>#<id>").
    std::map<QString, CutPiece> cutPieces_;
    // Rounds whose second copy the server held after an outage.
    std::set<QString> copiesOnPaper_;
    QString recordPath_;
    QString recordDatabase_;
};

}  // namespace kp::service
