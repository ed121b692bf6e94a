#include "service/kpmark.h"

#include "foundation/sqlbind.h"
#include "platform/db/connection.h"

#include <algorithm>

namespace kp::service {

qint64 writeKPMark(db::Connection& cn, const QueueGroup& round, const QString& mark, qint64 maxRNo) {
    QString sql = QStringLiteral("UPDATE ORDERI SET KPMark = ?"
                                 " WHERE OrderPID = ?"
                                 "   AND OrderTime = ?"
                                 "   AND KPort = ?"
                                 "   AND OPDate Is Null");
    QVariantList params{SQLParam(mark), SQLParam(round.OrderPID), SQLParam(round.OrderTime), SQLParam(round.KPort)};
    if (maxRNo > 0) {
        // The ticket's row query leaves out exactly these unprintable rows.
        sql += QStringLiteral(" AND (RNo <= ? OR ItemName Is Null OR Left(ItemName, 1) = '^')");
        params << maxRNo;
    }
    return cn.execute(sql, params);
}

qint64 commonBound(qint64 a, qint64 b) {
    if (a <= 0) return b;
    if (b <= 0) return a;
    return std::min(a, b);
}

}  // namespace kp::service
