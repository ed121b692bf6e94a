#include "service/exitfiles.h"

#include "platform/os/paths.h"

#include <QFileInfo>

namespace kp::service {

ExitFiles exitFileNames(const QString& programFolder, const QDateTime& now) {
    const QString log = os::joinPath(programFolder, QStringLiteral("LOG"));
    // A session's log is its own: a second exit within the same minute (the
    // program started again) gets "_2", "_3", … rather than replacing the
    // first one's.
    const QString stem = os::joinPath(log, QStringLiteral("L") + now.toString(QStringLiteral("yyyyMMdd_HHmm")));
    QString logFile = stem + QStringLiteral(".TXT");
    for (int n = 2; QFileInfo::exists(logFile); ++n) logFile = stem + QStringLiteral("_%1.TXT").arg(n);
    return {os::joinPath(log, QStringLiteral("GDL") + now.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".TXT")),
            logFile};
}

}  // namespace kp::service
