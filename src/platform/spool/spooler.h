#pragma once
// The spooler: the installed printers, and the door through which documents
// and raw printer bytes reach them.

#include "platform/spool/spooltypes.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kp::spool {

class Spooler {
public:
    virtual ~Spooler() = default;

    // Installed printers in a stable order; names are exact and case-sensitive.
    virtual QStringList printers() const = 0;
    bool isInstalled(const QString& printer) const { return !printer.isEmpty() && printers().contains(printer); }

    // The printer documents go to unless another is chosen; "" when there is
    // none (folder printers have no default).
    virtual QString defaultPrinter() const { return {}; }

    // nullopt when no such printer exists.
    virtual std::optional<PrinterInfo> printerInfo(const QString& printer) const = 0;
    // The printer's jobs, oldest first; empty for an unknown printer.
    virtual QList<JobInfo> jobs(const QString& printer, WhichJobs which = WhichJobs::Active) const = 0;

    // Submit a print document (PDF) or raw printer bytes; both return the job
    // id and throw kp::Error when the job could not be submitted.
    virtual int submitDocument(const QString& printer, const QString& title, const QByteArray& pdf) = 0;
    virtual int submitRaw(const QString& printer, const QString& title, const QByteArray& bytes) = 0;

    // The printer's own profile text, when the spooler keeps one ("" if none).
    virtual QString profileText(const QString& printer) const {
        Q_UNUSED(printer);
        return {};
    }

    // A scan of the order rounds begins or ends (see ScanScope). While one
    // is open a spooler may answer from what it learned of a printer earlier
    // in the scan; the next scan asks again.
    virtual void beginScan() {}
    virtual void endScan() {}

    // True while the print server does not answer: the last request to it
    // got no answer at all (it is stopped, restarting or hung: nothing came
    // for the stall time). That is an outage, not a missing printer: work
    // waits for the server instead of failing. The next request the server
    // answers clears it. Folder printers always answer.
    virtual bool serverLost() const { return false; }
    // Why the request got no answer ("no answer in 10 s", "connection
    // refused by …"); "" while the server answers.
    virtual QString serverLostMessage() const { return {}; }
    // Asks the server once (outside any scan's memory); true when it
    // answered, which also clears serverLost().
    virtual bool serverAnswers() { return true; }

    // The jobs whose exchange an outage cut, not yet settled, oldest first:
    // a submit that fails so adds its job. Its piece of paper is neither on
    // paper nor lost until the server says which.
    virtual QList<CutJob> cutJobs() const { return {}; }
    // Takes over the cut jobs an earlier run left unsettled.
    virtual void keepCutJobs(const QList<CutJob>& jobs) { Q_UNUSED(jobs); }
    // Asks the server about a cut job (Get-Job-Attributes). Only the
    // service's own job (its queue, its title, the service's user) is
    // touched: on paper, it is kept; held with the document the service
    // handed over whole and a hold nobody asked for, it is released and on
    // paper; held by someone, it is left held and on paper; in any other
    // state it is cancelled where it still exists, so it never prints late.
    // Any other job is left as it is (NotOurs). Each settles it. Without an
    // answer (to the question, the release or the cancel) it stays cut.
    // `seen` names what the server said, for the text log.
    virtual CutJobFate settleCutJob(const CutJob& job, QString& seen) {
        Q_UNUSED(job);
        seen.clear();
        return CutJobFate::Cancelled;
    }

    // The Create-Jobs that got no answer, not yet cleaned up, oldest first.
    virtual QList<UnansweredCreate> unansweredCreates() const { return {}; }
    // Takes over the unanswered Create-Jobs an earlier run left.
    virtual void keepUnansweredCreates(const QList<UnansweredCreate>& jobs) { Q_UNUSED(jobs); }
    // Looks for the job an unanswered Create-Job may have left in its queue
    // (one Get-Jobs) and cancels it when the server reports it as the
    // service's own and still without a document; both settle it. A job
    // without a document under that name (or a name the server hides) that
    // is not the service's is left as it is and named in `left`, for the
    // text log. Without an answer (to the question or to a cancel) it stays.
    virtual CreateFate settleUnansweredCreate(const UnansweredCreate& job, QStringList& left) {
        Q_UNUSED(job);
        left.clear();
        return CreateFate::Gone;
    }

    // Where the list of watched jobs lives (a JobWatchList file): read at
    // once, so what a crash of the service, of the server or of both left
    // is asked about before anything prints. `lines` tells the text log of
    // a list that could not be read. Folder printers watch nothing.
    virtual void setWatchFile(const QString& path, QStringList& lines) {
        Q_UNUSED(path);
        lines.clear();
    }
    // What the service prints next, named for the text log should the
    // server lose its job ("" after it).
    virtual void setPiece(const QString& piece) { Q_UNUSED(piece); }
    // True while accepted jobs are watched.
    virtual bool watching() const { return false; }
    // Asks the server once about every watched job: one it completed or
    // surely wrote leaves the list; one it brought back held with its own
    // document is released; one the service cancelled that came back is
    // cancelled again; one it lost prints again from the document kept,
    // under the numbers it bears. With no job watched nothing is asked.
    // `lines` tells the text log what was done. False while the server does
    // not answer.
    virtual bool settleWatchedJobs(QStringList& lines) {
        lines.clear();
        return true;
    }

    // The IPP status of the last query: 0 when it succeeded (or the spooler
    // keeps no status), an error status (kIppFirstError and up) when it failed
    // or the printer could not be found.
    virtual int lastErrorCode() const { return 0; }
};

// One scan of the order rounds on `spooler`, for the life of the object.
class ScanScope {
public:
    explicit ScanScope(Spooler& spooler) : spooler_(spooler) { spooler_.beginScan(); }
    ~ScanScope() { spooler_.endScan(); }
    ScanScope(const ScanScope&) = delete;
    ScanScope& operator=(const ScanScope&) = delete;

private:
    Spooler& spooler_;
};

}  // namespace kp::spool
