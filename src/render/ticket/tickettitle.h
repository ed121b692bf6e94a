#pragma once
// The ticket's title (printed in its heading) and its spool job name.

#include <QString>
#include <QtGlobal>

namespace kp::render {

// The words of a ticket title: the 80 mm order ticket says "出菜單",
// "加點單-" and "補印單-", the 58 mm ticket "單", "加點-" and "補印-".
struct TitleWords {
    QString ticket = QStringLiteral("出菜單");
    QString addOn = QStringLiteral("加點單-");
    QString reprint = QStringLiteral("補印單-");
};
TitleWords list58TitleWords();

// Title of a round printed for the first time under `number`: the department
// name, then "出菜單-" or, for a later round of the order (its header's
// UpdDate differs from its FileDate), "加點單-", then the number "0000".
// With HideTimeMark "Y" or "P" only the department name and "出菜單".
QString firstPrintTitle(const QString& deptName, qint64 number, const QString& fileDate, const QString& updDate,
                        const QString& hideTimeMark, const TitleWords& words = {});

// Title of a round that already carries `storedMark`: "補印單-" and the mark
// ("出菜單-" for the broadcast departments "AK" and "KA"); HideTimeMark "Y"
// gives "出菜單" alone, "P" gives "出菜單-C" and the mark's last two characters.
QString reprintTitle(const QString& deptName, const QString& deptCode, const QString& storedMark,
                     const QString& hideTimeMark, const TitleWords& words = {});

// The spool job name of the ticket.
QString ticketDocName(const QString& printer, const QString& deptName, const QString& orderPID, qint64 number);

}  // namespace kp::render
