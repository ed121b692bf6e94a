/*
 * Draws numbers from a series and splits a failed draw into two results: no value when the
 * connection is gone, 0 when it still stands.
 */
#include "render/papernumber.h"

#include "foundation/dbconnect.h"
#include "foundation/globals.h"
#include "foundation/numberseries.h"
#include "foundation/textlog.h"

namespace kp::render {

std::optional<qint64> drawPaperNumber(const QString& noCode, const QString& noBy, const QString& failureLine) {
    qint64 no = 0;
    if (getXXNo(noCode, noBy, no, &gTemp)) return no;
    // Tested before the log line, so a lost connection does not write failureLine.
    if (connectionLost()) return std::nullopt;
    if (!failureLine.isEmpty()) WriteLog(failureLine);
    return 0;
}

std::optional<qint64> drawPortNumber(const QString& noCode, const QString& noBy, const QString& kPort) {
    return drawPaperNumber(noCode, noBy, QStringLiteral("編號程序錯誤-KPort:") + kPort + QStringLiteral("/NoBy:") + gOPDateYMD);
}

// Four is a minimum width: 7 gives "0007", 12345 stays whole.
QString paperMark(qint64 no) { return QStringLiteral("%1").arg(no, 4, 10, QLatin1Char('0')); }

}  // namespace kp::render
