/*
 * Asks first whether the stop is overdue and only then writes the log line, inside `printStep`, so
 * a failing log write still answers true.
 */
#include "render/roundcut.h"

#include "foundation/textlog.h"
#include "platform/os/stopsignals.h"
#include "render/printstep.h"

namespace kp::render {

bool roundCut(const QString& kPort, const QString& orderPID, const QString& orderTime) {
    if (!os::stopOverdue()) return false;
    printStep(QStringLiteral("PrintKPort"), [&] {
        WriteLog(QStringLiteral("程式結束逾時, 中斷未印完的送廚單, 下次啟動續印:") + kPort + orderPID + u'-' + orderTime);
    });
    return true;
}

}  // namespace kp::render
