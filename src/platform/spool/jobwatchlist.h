#pragma once
// The jobs the print server accepted, watched until it has them for good.
//
// A server that keeps its job state in memory for a while (cupsd writes it
// every DirtyCleanInterval, 30 s by default) loses, when it crashes or the
// power goes, the jobs it accepted meanwhile: their ids come back "not
// found" and are given to the next jobs. Accepted is therefore not yet on
// paper: each accepted job stays on this list, with a copy of the document
// it was sent, until the server reports it completed or still reports it
// a minute after it was accepted (by then it has written it). One the
// server lost is printed again from that copy: the same paper, under the
// numbers it already bears.
//
// The list also keeps the jobs the service cancelled, until the cancel is
// surely written (a lost state brings a cancelled job back), and the cut
// jobs and unanswered Create-Jobs that the crash recovery still has to ask
// about. It lives in one file, replaced whole at every change (written
// beside it, flushed to the disk, renamed over it), so a torn write or a
// power cut loses nothing; the documents lie in a folder beside it.

#include "platform/spool/spooltypes.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <utility>

namespace kp::spool {

struct WatchedJob {
    QString printer;
    int id = 0;
    QString title;          // the job-name as sent
    QString user;           // the user the server reported for it; "" until it did
    QByteArray digest;      // SHA-256 of the document, hex; "" for a job cancelled without one
    qint64 size = 0;        // of the document, in bytes
    bool raw = false;       // printer bytes, else a PDF
    QString piece;          // what the service printed with it, for the text log
    qint64 sinceMs = 0;     // accepted (or cancelled) at, ms since the epoch
    bool cancelled = false; // the service cancelled it: it must stay cancelled
    bool notFound = false;  // the last look-up did not find it: lost or purged
    // Sent without an answer: the crash recovery asks about it first, and
    // it is watched only once the server holds it.
    bool cut = false;
};

class JobWatchList {
public:
    // The list file; its documents go to "<path minus .json>/". "" keeps
    // nothing on disk (a list for the life of the program).
    void setPath(const QString& path);
    const QString& path() const { return path_; }
    // Reads the list the file holds, replacing what is in memory. A file
    // that cannot be read is set aside (renamed) with `why` told: nothing
    // of it is used in part.
    bool load(QString& why);

    const QList<WatchedJob>& jobs() const { return jobs_; }
    // The jobs the server lost, to print again; their ids may be another
    // job's by now.
    const QList<WatchedJob>& lost() const { return lost_; }
    const QList<CutJob>& cutJobs() const { return cut_; }
    const QList<UnansweredCreate>& creates() const { return creates_; }
    bool empty() const { return jobs_.isEmpty() && lost_.isEmpty() && cut_.isEmpty() && creates_.isEmpty(); }

    // Adds an accepted job with its document, on disk when this returns.
    void accepted(WatchedJob job, const QByteArray& document);
    // Adds a job the service cancelled (or replaces its entry).
    void cancelled(const QString& printer, int id, const QString& title, qint64 nowMs);
    // Replaces the entry of (printer, id) with `job`; one not there is added.
    void update(const WatchedJob& job);
    // Drops the entry of (printer, id) and, when no other entry needs it, its document.
    void drop(const QString& printer, int id);
    // Moves the entry of (printer, id) to the lost jobs.
    void markLost(const QString& printer, int id);
    // Drops a lost job: printed again, or given up with a line.
    void forgetLost(const WatchedJob& job);
    // The document kept for `job`; empty when it is gone.
    QByteArray document(const WatchedJob& job) const;

    void setCutJobs(const QList<CutJob>& jobs);
    void setCreates(const QList<UnansweredCreate>& jobs);

    // Writes the list now; false (the reason in `why`) when the disk refused.
    bool save(QString& why);

    // While one lives, the list is written once, at its end, instead of at
    // every change: for changes that only drop what the server has for good
    // or note what it said, which a crash meanwhile merely asks again.
    class Batch {
    public:
        explicit Batch(JobWatchList& list) : list_(list) { ++list_.batches_; }
        ~Batch() {
            if (--list_.batches_ == 0 && std::exchange(list_.dirty_, false)) list_.saveOrWarn();
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        JobWatchList& list_;
    };

private:
    QList<WatchedJob>::iterator find(const QString& printer, int id);
    QString documentPath(const QByteArray& digest) const;
    // Removes the document of `digest` when no entry needs it any more.
    void forgetDocument(const QByteArray& digest);
    void saveOrWarn();
    int batches_ = 0;
    bool dirty_ = false;
    QString path_;
    QList<WatchedJob> jobs_;
    QList<WatchedJob> lost_;
    QList<CutJob> cut_;
    QList<UnansweredCreate> creates_;
};

}  // namespace kp::spool
