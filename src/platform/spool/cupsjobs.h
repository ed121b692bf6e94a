#pragma once
// What the spooler's parts share about the server's jobs: how a job is
// named, found and told apart from any other user's, and how the server's
// report of one reads in the text log.

#include "platform/spool/cupsrequest.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kp::spool {

// What the server reports of one job.
struct JobReport {
    int id = 0;
    int state = 0;  // 0: no such job
    int documents = 0;
    // The size of its documents in whole KiB; -1 when not told. A server
    // that crashed brings a job back with the size its Create-Job saved, 0:
    // only a size above 0 says anything.
    int kOctets = -1;
    QString queue;
    QString name;  // "" where the server hides it
    QString user;  // "" where the server hides it
    QString holdUntil;
    QStringList reasons;  // job-state-reasons

    // Held by someone: an operator, the queue's default. A hold asked for
    // without a time (Hold-Job, "lp -i <id> -H indefinite") may leave
    // job-hold-until at "no-hold": its reason tells it.
    bool holdAskedFor() const;
};

namespace cups {

// The queue name at the end of a job's printer URI.
QString printerOfJob(const QString& uri);

// The name a job is given for a title, as the server keeps it and the saved
// records take it: no control character, at most the 255 bytes an IPP name
// holds, cut at a character's start.
QByteArray jobNameOf(const QString& title);

// A job's URI, as Get-Job-Attributes, Release-Job and the like name it.
QByteArray jobUri(int id);

// The job state's word for the text log.
QString stateWord(int ipp);

// The user name the service's requests carry.
QString serviceUser();

// True when the server reports a job as one of the service's own: in the
// queue it was sent to (`printer`), under the name it was given (any name
// when `title` is empty: a record saved without it) and made by the user
// the service sends (`user`, serviceUser() unless the server was seen to
// record the service's jobs under another). A name or user the server hides
// (another user's job) is empty and never the service's. No other job of
// the server's is ever touched.
bool isServiceJob(const QString& queue, const QString& name, const QString& reportedUser, const QString& printer,
                  const QString& title, const QString& user = serviceUser());

// What the server reported of a job, for the text log:
// <queue>-<id>(name "<name>", user "<user>"), "hidden" for what it hides.
QString reportedJob(const AttributeGroup& job);

// The attributes a JobReport reads.
inline constexpr std::initializer_list<const char*> kJobReportAttributes = {
    "job-id", "job-state", "number-of-documents", "job-k-octets", "job-printer-uri", "job-name",
    "job-originating-user-name", "job-hold-until", "job-state-reasons"};

JobReport jobReportOf(const AttributeGroup& g);

// KiB as the server counts a document of `bytes` (rounded up).
inline int kOctetsOf(qint64 bytes) { return static_cast<int>((bytes + 1023) / 1024); }

}  // namespace cups
}  // namespace kp::spool
