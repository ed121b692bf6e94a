/*
 * Builds the heading and footer lines as plain strings from values the caller passes in; nothing
 * here draws or keeps state. The staff lines run their time through hoursMinutes, the 58 mm table
 * line falls back on orderLine, and fixed columns are measured in bytes by AlignLeftB and
 * AlignRightB.
 */
#include "render/ticket/tickettexts.h"

#include "foundation/texthelpers.h"
#include "platform/text/numbers.h"

#include <QTime>

namespace kp::render {

// Tries the form with seconds first, then the one without: "9:05:30" and " 9:05 " both give
// "09:05". Text that fits neither comes back untrimmed.
QString hoursMinutes(const QString& t) {
    for (const char* fmt : {"H:mm:ss", "H:mm"}) {
        const QTime time = QTime::fromString(t.trimmed(), QLatin1String(fmt));
        if (time.isValid()) return time.toString(QStringLiteral("HH:mm"));
    }
    return t;
}

QString guestText(const QString& chkPrintKPortCust, const QString& custTotal) {
    return chkPrintKPortCust == QStringLiteral("Y") ? custTotal + QStringLiteral("位") : QString();
}

// The add-on switch is tested before the table switch, so with both at "Y" the table name is not
// printed. A first round, with addNo empty, then shows orderPID and guestText whatever custTotal
// is.
QString orderLine(const OrderLineInput& in) {
    if (in.PrintOrderAddNo == QStringLiteral("Y")) {
        if (in.addNo.isEmpty()) return u' ' + in.orderPID + u' ' + in.guestText;
        return QStringLiteral("加點: ") + in.orderPID + QStringLiteral(" +") + in.addNo;
    }
    if (in.chkNoSeqNo == QStringLiteral("Y")) {
        if (in.custTotal > 0) return QStringLiteral(" 桌: ") + in.tblName + QStringLiteral("  ") + in.guestText;
        return QStringLiteral(" 桌: ") + in.tblName;
    }
    if (in.custTotal > 0) return u' ' + in.orderPID + QStringLiteral("  ") + in.guestText;
    return QStringLiteral("    ") + in.orderPID;
}

QString staffLine(const QString& orderUser, const QString& opDate, const QString& orderTime) {
    return AlignLeftB(QStringLiteral("點單: ") + orderUser, 16) + QStringLiteral("時間: ") + opDate.right(5) +
           QStringLiteral("  ") + hoursMinutes(orderTime);
}

QString list58TableLine(const OrderLineInput& in, const QString& custApp, const QString& checkNo) {
    // Tested ahead of orderLine, so this form also wins over the add-on switch. Table "5" with
    // check number "2-17" gives " 桌: 5-2017".
    if (in.chkNoSeqNo == QStringLiteral("Y") && in.custTotal <= 0 && custApp == QStringLiteral("TOSK"))
        return QStringLiteral(" 桌: ") + in.tblName + u'-' + checkNo.right(4).replace(u'-', u'0');
    return orderLine(in);
}

QString list58StaffLine(const QString& orderUser, const QString& opDate, const QString& orderTime) {
    return AlignLeftB(QStringLiteral("點單: ") + orderUser, 12) + QStringLiteral("  ") + opDate.right(5) + u' ' +
           hoursMinutes(orderTime);
}

QString adultsChildrenLine(double adults, double children) {
    QString line = QStringLiteral("[大人: ") + text::shortestDecimal(adults) + QStringLiteral("位");
    if (children > 0) line += QStringLiteral(", 小孩: ") + text::shortestDecimal(children) + QStringLiteral("位");
    return line + u']';
}

QString footerLine(double qtyTotal, const QString& custTotal) {
    // Tests the count as a number but prints the caller's own text, so its digits are not
    // reformatted.
    const QString guests =
        text::toNumber(custTotal) > 0 ? QStringLiteral("人數: ") + custTotal : QString();
    return AlignLeftB(QStringLiteral("[共") + text::shortestDecimal(qtyTotal) + QStringLiteral("項]"), 12) +
           AlignRightB(guests, 12);
}

}  // namespace kp::render
