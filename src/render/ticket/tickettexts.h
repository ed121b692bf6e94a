#pragma once
// The texts of the ticket's heading and footer lines, built from the job's
// values; the drawing code prints them.

#include <QString>

namespace kp::render {

// What the heading's order line depends on.
struct OrderLineInput {
    QString PrintOrderAddNo;  // "Y": show the round's add-on number
    QString addNo;            // "" for the order's first round
    QString chkNoSeqNo;       // "Y": the table replaces the order id
    QString orderPID;
    QString tblName;
    double custTotal = 0;
    QString guestText;  // the guest count and "位", or ""
};

// "hh:mm" of a time of day written "H:MM[:SS]"; other text stays as it is.
QString hoursMinutes(const QString& t);

// "4位" when the guest count is shown (`chkPrintKPortCust` "Y"), else "".
QString guestText(const QString& chkPrintKPortCust, const QString& custTotal);

// The large order (or table) line, without its line end.
QString orderLine(const OrderLineInput& in);

// "點單: " and the order user in exactly 16 bytes, then "時間: ", the MM/DD
// of the business date, two blanks and the order time "hh:mm".
QString staffLine(const QString& orderUser, const QString& opDate, const QString& orderTime);

// The 58 mm ticket's table line: the order line, except for the customer
// "TOSK" with the table shown and no guests: the table, "-" and the last four
// characters of the check number, each "-" in them written "0".
QString list58TableLine(const OrderLineInput& in, const QString& custApp, const QString& checkNo);

// The 58 mm ticket's staff line: "點單: " and the order user in exactly 12
// bytes, two blanks, the MM/DD of the business date, a blank and "hh:mm".
QString list58StaffLine(const QString& orderUser, const QString& opDate, const QString& orderTime);

// "[大人: 3位, 小孩: 1位]" for the one customer that counts adults and
// children apart; the children's part only when there are any.
QString adultsChildrenLine(double adults, double children);

// The footer: "[共" total "項]" in 12 bytes, then the guest count
// ("人數: 4") right-aligned in 12 bytes, or 12 blanks without guests.
QString footerLine(double qtyTotal, const QString& custTotal);

}  // namespace kp::render
