#pragma once
// The two files a confirmed exit leaves in the LOG folder: the queue of the
// day and the operation log of the session.

#include <QDateTime>
#include <QString>

namespace kp::service {

struct ExitFiles {
    QString queueFile;  // LOG/GDL + YYYYMMDD + .TXT
    QString logFile;    // LOG/L + YYYYMMDD_hhmm + .TXT
};

// Both names, fixed from `now` when the exit steps begin.
ExitFiles exitFileNames(const QString& programFolder, const QDateTime& now);

}  // namespace kp::service
