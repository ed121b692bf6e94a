#include "render/ticket/tickettitle.h"

#include "platform/text/numbers.h"

namespace kp::render {

QString firstPrintTitle(const QString& deptName, qint64 number, const QString& fileDate, const QString& updDate,
                        const QString& hideTimeMark) {
    if (hideTimeMark == QStringLiteral("Y") || hideTimeMark == QStringLiteral("P"))
        return deptName + QStringLiteral("出菜單");
    const QString kind = updDate != fileDate ? QStringLiteral("加點單-") : QStringLiteral("出菜單-");
    return deptName + kind + text::zeroPad(static_cast<double>(number), 4);
}

QString reprintTitle(const QString& deptName, const QString& deptCode, const QString& storedMark,
                     const QString& hideTimeMark) {
    if (hideTimeMark == QStringLiteral("Y")) return deptName + QStringLiteral("出菜單");
    if (hideTimeMark == QStringLiteral("P")) return deptName + QStringLiteral("出菜單-C") + storedMark.right(2);
    const bool broadcast = deptCode == QStringLiteral("AK") || deptCode == QStringLiteral("KA");
    return deptName + (broadcast ? QStringLiteral("出菜單-") : QStringLiteral("補印單-")) + storedMark;
}

QString ticketDocName(const QString& printer, const QString& deptName, const QString& orderPID, qint64 number) {
    return QStringLiteral("[出單機_") + printer + QStringLiteral("][部門_") + deptName + QStringLiteral("][桌次_") +
           orderPID + QStringLiteral("] 總單號:") + text::zeroPad(static_cast<double>(number), 4);
}

}  // namespace kp::render
