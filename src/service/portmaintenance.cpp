/*
 * Words the two confirmation questions and runs the matching updates of KPORT. Each update writes
 * the database alone; the caller reloads the grid afterwards.
 */
#include "service/portmaintenance.h"

#include "foundation/sqlbind.h"
#include "platform/db/connection.h"

namespace kp::service {

QString replacePrinterQuestion(const QString& oldPrinter, const QString& newPrinter) {
    return QStringLiteral("要將所有送到") + oldPrinter + QStringLiteral("印表機的工作") + QStringLiteral("改送到") +
           newPrinter + QStringLiteral("去印, 確定嗎?");
}

QString portPrinterQuestion(const QString& port, const QString& newPrinter) {
    return QStringLiteral("要將出菜口") + port + QStringLiteral("的出菜單") + QStringLiteral("改送到") + newPrinter +
           QStringLiteral("去印, 確定嗎?");
}

qint64 replacePrinter(db::Connection& cn, const QString& oldPrinter, const QString& newPrinter) {
    // Selects by the current printer name, so one call can change several ports; with no match it
    // changes none and returns 0.
    return cn.execute(QStringLiteral("UPDATE KPORT SET KPortName = ? WHERE KPortName = ?"),
                      {SQLParam(newPrinter), SQLParam(oldPrinter)});
}

qint64 setKPortPrinter(db::Connection& cn, const QString& port, const QString& newPrinter) {
    // Selects by port code, so other ports sharing the printer keep it.
    return cn.execute(QStringLiteral("UPDATE KPORT SET KPortName = ? WHERE KPort = ?"),
                      {SQLParam(newPrinter), SQLParam(port)});
}

}  // namespace kp::service
