/*
 * Builds the path of a day's problem file and rebuilds that file from scratch by asking a
 * caller-supplied function about each pair's printer.
 */
#include "service/printerproblems.h"

#include "foundation/textlog.h"
#include "platform/core/error.h"
#include "platform/os/paths.h"

#include <QFile>

namespace kp::service {

QString printerProblemFile(const QString& opDateYMD) {
    return os::mapWindowsPath(QStringLiteral("C:\\RU35\\EXE\\KP_ERR_") + opDateYMD + QStringLiteral(".TXT"));
}

void rebuildPrinterProblemFile(const QString& file, const std::vector<PrinterPair>& pairs,
                               const std::function<QString(const QString& printer)>& printerState) {
    // WriteTEXT adds one line per call below, so without this removal the lines of the previous
    // run would stay.
    if (QFile::exists(file) && !QFile::remove(file))
        throw Error(err::PermissionDenied, QStringLiteral("Permission denied: ") + file);
    for (const PrinterPair& pair : pairs) {
        // Asked per pair: a printer shared by two pairs is queried twice.
        const QString problem = printerState(pair.printer);
        if (!problem.isEmpty()) WriteTEXT(pair.key + QStringLiteral("出單機發生錯誤:") + problem, file);
    }
}

}  // namespace kp::service
