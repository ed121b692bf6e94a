#include "service/exitfiles.h"

#include "platform/os/paths.h"

namespace kp::service {

ExitFiles exitFileNames(const QString& programFolder, const QDateTime& now) {
    const QString log = os::joinPath(programFolder, QStringLiteral("LOG"));
    return {os::joinPath(log, QStringLiteral("GDL") + now.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".TXT")),
            os::joinPath(log, QStringLiteral("L") + now.toString(QStringLiteral("yyyyMMdd_HHmm")) + QStringLiteral(".TXT"))};
}

}  // namespace kp::service
