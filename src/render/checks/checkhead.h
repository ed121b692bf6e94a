#pragma once
// The head context of a customer check: what the check read of its bill
// before starting the document, for the head to print. It lives on the
// ticket renderer and keeps the last check's values.

#include <QString>

namespace kp::render {

class DeferredBoxes;

struct CheckHeadContext {
    QString CheckHeadNo;
    QString CheckHeadBillTime;  // empty while the check is not billed
    QString CheckHeadOrderPID;  // the order being listed, first the check's first
    double CheckHeadCustTotal = 0;
    double CheckHeadAmt = 0;
    QString CheckHeadServID;
    QString CheckHeadUserID;
    QString CheckHeadPayText;
};

}  // namespace kp::render
