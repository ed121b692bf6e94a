/*
 * Filters the installed printer names into one line and replaces the list file with it, in a fixed
 * folder if present or else in the caller's.
 */
#include "service/serverprinterlist.h"

#include "foundation/filehelpers.h"
#include "platform/core/error.h"
#include "platform/os/paths.h"
#include "platform/text/cp950.h"

#include <QFile>

namespace kp::service {

// The prefixes are matched with case, so "cute" stays in. Order and duplicates are kept; no names
// left gives an empty text.
QString serverPrinterLine(const QStringList& printers) {
    QStringList kept;
    for (const QString& name : printers)
        if (!name.startsWith(QStringLiteral("自動")) && !name.startsWith(QStringLiteral("Cute"))) kept << name;
    return kept.join(u',');
}

QString writeServerPrinterList(const QStringList& printers, const QString& currentFolder) {
    const QString ru35 = QStringLiteral("C:\\RU35");
    const QString folder = DirExists(ru35) ? os::mapWindowsPath(ru35) : currentFolder;
    const QString path = os::joinPath(folder, QStringLiteral("ServerPrinter.txt"));
    QFile f(path);
    const QByteArray bytes = text::toAnsi(serverPrinterLine(printers) + QStringLiteral("\r\n"));
    // A short write counts as a failure too, so the path is returned only after write took every
    // byte.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw Error(err::PermissionDenied, QStringLiteral("Cannot write %1 (%2)").arg(path, f.errorString()));
    return path;
}

}  // namespace kp::service
