#pragma once
// The two files a confirmed exit leaves in the LOG folder: the queue of the
// day and the operation log of the session.

#include <QDateTime>
#include <QString>

namespace kp::service {

struct ExitFiles {
    QString queueFile;  // LOG/GDL + YYYYMMDD + .TXT
    QString logFile;    // LOG/L + YYYYMMDD_hhmm + .TXT, "_2", "_3", … for a later one of that minute
};

// Both names, fixed from `now` when the exit steps begin. The queue file of
// the day is replaced; a log file already there is kept.
ExitFiles exitFileNames(const QString& programFolder, const QDateTime& now);

}  // namespace kp::service
