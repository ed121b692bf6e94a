/*
 * Joins department name, title word and number or mark into the ticket's title, and printer,
 * department, order and number into its spool job name. The functions only build strings and share
 * no state; the caller picks the first-print or the reprint form and passes the words that suit
 * the paper width.
 */
#include "render/ticket/tickettitle.h"

#include "platform/text/numbers.h"

namespace kp::render {

TitleWords list58TitleWords() { return {QStringLiteral("單"), QStringLiteral("加點-"), QStringLiteral("補印-")}; }

QString firstPrintTitle(const QString& deptName, qint64 number, const QString& fileDate, const QString& updDate,
                        const QString& hideTimeMark, const TitleWords& words) {
    if (hideTimeMark == QStringLiteral("Y") || hideTimeMark == QStringLiteral("P")) return deptName + words.ticket;
    // words.ticket has no dash of its own while words.addOn ends in one, so the dash is added to
    // the first only. Number 7 gives "出菜單-0007" or "加點單-0007".
    const QString kind = updDate != fileDate ? words.addOn : words.ticket + u'-';
    return deptName + kind + text::zeroPad(static_cast<double>(number), 4);
}

QString reprintTitle(const QString& deptName, const QString& deptCode, const QString& storedMark,
                     const QString& hideTimeMark, const TitleWords& words) {
    if (hideTimeMark == QStringLiteral("Y")) return deptName + words.ticket;
    // Only the end of the mark is kept: "0123" gives "出菜單-C23".
    if (hideTimeMark == QStringLiteral("P")) return deptName + words.ticket + QStringLiteral("-C") + storedMark.right(2);
    const bool broadcast = deptCode == QStringLiteral("AK") || deptCode == QStringLiteral("KA");
    return deptName + (broadcast ? words.ticket + u'-' : words.reprint) + storedMark;
}

QString ticketDocName(const QString& printer, const QString& deptName, const QString& orderPID, qint64 number) {
    return QStringLiteral("[出單機_") + printer + QStringLiteral("][部門_") + deptName + QStringLiteral("][桌次_") +
           orderPID + QStringLiteral("] 總單號:") + text::zeroPad(static_cast<double>(number), 4);
}

}  // namespace kp::render
