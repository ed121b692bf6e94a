#pragma once
// Kitchen-port maintenance: moving printing to another Windows printer and
// writing the change into KPORT.KPortName. The dispatcher routes by the
// kitchen-port grid, so a change takes effect once the grid is reloaded.

#include <QString>
#include <QStringList>

namespace kp::db {
class Connection;
}

namespace kp::service {

// The questions asked before a change.
QString replacePrinterQuestion(const QString& oldPrinter, const QString& newPrinter);
QString portPrinterQuestion(const QString& port, const QString& newPrinter);

// Every port printing on `oldPrinter` prints on `newPrinter`. Both names are
// bound trimmed, as the text helper trims SQL literals. Returns the rows
// changed; throws on a database error.
qint64 replacePrinter(db::Connection& cn, const QString& oldPrinter, const QString& newPrinter);
// Port `port` prints on `newPrinter`; the same binding.
qint64 setKPortPrinter(db::Connection& cn, const QString& port, const QString& newPrinter);

}  // namespace kp::service
