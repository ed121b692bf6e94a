/*
 * Rolls each printer's debug log over once per business date, keeping a single backup per printer.
 * The two public functions share one piece of state, the saved date: the check compares against it
 * and the rotation overwrites it, so a repeated check with the same date answers false.
 */
#include "service/logrotation.h"

#include "foundation/textlog.h"
#include "platform/os/paths.h"
#include "platform/os/program.h"
#include "platform/settings/registry.h"

#include <QFile>

namespace kp::service {
namespace {

const QString kSection = QStringLiteral("Log");
const QString kKey = QStringLiteral("LogDate");

QString logOf(const QString& folder, const QString& printer, const QString& suffix) {
    return os::joinPath(folder, os::safeFileName(printer) + suffix);
}

}  // namespace

bool printerLogRotationDue(const QString& logMode, const QString& opDate) {
    return logMode == QLatin1String("Y") && settings::GetSetting(os::programName(), kSection, kKey) != opDate;
}

QStringList rotatePrinterLogs(const QString& folder, const QStringList& portPrinters, const QString& opDate,
                              const std::function<void()>& doEvents) {
    settings::SaveSetting(os::programName(), kSection, kKey, opDate);
    QStringList rotated;
    for (const QString& printer : portPrinters) {
        // The result list doubles as the record of names already handled; a second pass for one
        // printer would replace its fresh backup.
        if (printer.isEmpty() || printer.startsWith(QLatin1String("\\\\")) || rotated.contains(printer)) continue;
        rotated << printer;
        const QString log = logOf(folder, printer, QStringLiteral(".log"));
        const QString bak = logOf(folder, printer, QStringLiteral("_Bak.log"));
        // QFile::rename does not overwrite an existing file, so the old backup has to go first.
        QFile::remove(bak);
        if (doEvents) doEvents();
        if (QFile::exists(log)) QFile::rename(log, bak);
        WriteLog(QStringLiteral("偵錯記錄啟動: ") + opDate, log);
    }
    return rotated;
}

}  // namespace kp::service
