#pragma once
// What a spooler tells about a printer and its jobs, in the terms of a CUPS
// server: printer state and state reasons, job states. The printer-status
// texts of the service are built from these.

#include <QString>
#include <QStringList>

namespace kp::spool {

// The values of IPP printer-state.
enum class PrinterState { Idle = 3, Processing = 4, Stopped = 5 };

// The values of IPP job-state.
enum class JobState { Pending = 3, Held = 4, Processing = 5, Stopped = 6, Canceled = 7, Aborted = 8, Completed = 9 };

struct PrinterInfo {
    QString name;
    QString makeAndModel;  // the driver ("Local Raw Printer" on a CUPS queue without one)
    QString deviceUri;     // where the queue sends its output, any password masked
    QString location;
    QString info;          // the comment
    PrinterState state = PrinterState::Idle;
    QStringList stateReasons;  // e.g. "media-empty", "offline-report", "paused"
    QString stateMessage;
    bool rawQueue = false;  // no driver: the queue takes printer bytes, not documents
};

struct JobInfo {
    int id = 0;
    QString title;
    JobState state = JobState::Pending;
    int pages = 0;  // 0 when unknown
    QString message;
    // The documents it holds: 0 for a job made by a Create-Job whose
    // document never came.
    int documents = 1;
};

enum class WhichJobs { Active, All };

// How far a cut job's exchange had gone: its whole document handed over
// (DocumentSent: the last write of its data returned; the break came in the
// request's end or in the answer), or not (BeforeDocument: no document of
// the service can be in the job). A job saved by a program that did not
// keep it has it Unknown.
enum class CutStage { Unknown, BeforeDocument, DocumentSent };

// A job whose exchange with the print server an outage cut: created without
// its document, or sent without an answer. The server may print it, hold it
// or have lost it; only it can say which. The title is the job-name the
// service gave it ("" when a program that did not keep it saved the job):
// with the queue and the user name the service sends, it tells the
// service's own job from any other.
struct CutJob {
    QString printer;
    int id = 0;
    QString title;
    CutStage stage = CutStage::Unknown;
    // The size of the document sent, in bytes; -1 when not known. A job the
    // server holds with a document of another size holds a stale one.
    qint64 size = -1;
    // One job, whatever of it a record kept.
    bool operator==(const CutJob& o) const {
        return printer == o.printer && id == o.id && title == o.title && stage == o.stage;
    }
};

// What the server said of a cut job.
enum class CutJobFate {
    OnPaper,     // pending, processing or completed with its document, released, or held by someone
    Cancelled,   // without its document, aborted, cancelled or unknown: gone now
    NotOurs,     // not the service's job (another queue, name or user): left as it is
    Unanswered,  // the server did not answer: asked again later
};

// A Create-Job that got no answer: the server may have made its job and
// gone before answering, so the job would wait there without a document.
// Its id never came; the queue and the job's name (the title as sent, at
// most 255 bytes of UTF-8, no control character) tell it.
struct UnansweredCreate {
    QString printer;
    QString title;
    bool operator==(const UnansweredCreate&) const = default;
};

// What the server said of an unanswered Create-Job.
enum class CreateFate {
    Cancelled,   // the service's job without a document was there: cancelled
    Gone,        // the server holds no such job of the service's
    Unanswered,  // the server did not answer: asked again later
};

// IPP status client-error-not-possible: a job no longer held cannot be
// released.
inline constexpr int kIppNotPossible = 0x0404;
// IPP status client-error-not-found: the printer does not exist.
inline constexpr int kIppNotFound = 0x0406;
// IPP statuses from here up are errors.
inline constexpr int kIppFirstError = 0x0400;

// Active jobs are those not yet finished one way or the other.
inline bool isActive(JobState s) { return s == JobState::Pending || s == JobState::Held || s == JobState::Processing || s == JobState::Stopped; }

}  // namespace kp::spool
