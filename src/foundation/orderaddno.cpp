/*
 * Finds which round of an order a given time belongs to, by walking the distinct times of the
 * order's open rows in ascending order and comparing them as text.
 */
#include "foundation/orderaddno.h"

#include "foundation/dbconnect.h"
#include "foundation/globals.h"
#include "foundation/sqlbind.h"
#include "foundation/textlog.h"

namespace kp {

QString getOrderAddNo(const QString& pvOrderPID, const QString& pvOrderTime) {
    QString result;
    try {
        gSQL = QStringLiteral("select distinct ordertime"
                              " From ORDERI"
                              " Where OPDate Is Null"
                              "   and orderpid = ?"
                              " order by ordertime");
        db::Recordset rs = requireCN().query(gSQL, {SQLParam(pvOrderPID)});
        const int n = rs.recordCount();
        for (int count = 1; count <= n && !rs.eof(); ++count, rs.moveNext()) {
            // For times 1200, 1230 and 1315, 1230 is found at count 2 and gives "1"; 1200 is at
            // count 1 and leaves the result empty.
            if (rs.field(0).text() == pvOrderTime && count > 1) result = QString::number(count - 1);
        }
    } catch (...) {
        ShowErrMsg(QStringLiteral("fdDO3_getOrderAddNo"));
        return {};
    }
    return result;
}

}  // namespace kp
