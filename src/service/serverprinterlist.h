#pragma once
// "ServerPrinter.txt": the installed printers, for the other programs of the
// shop that pick a printer for this computer.

#include <QString>
#include <QStringList>

namespace kp::service {

// The names joined by "," with no blanks, leaving out the names that begin
// with "自動" or "Cute".
QString serverPrinterLine(const QStringList& printers);

// Writes the line, ended by CR LF, in code page 950: into "C:\RU35" (under
// the drive root) when that folder exists, else into `currentFolder`.
// Returns the path written; throws kp::Error when the file cannot be written.
QString writeServerPrinterList(const QStringList& printers, const QString& currentFolder);

}  // namespace kp::service
