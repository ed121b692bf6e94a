/*
 * Decides by area first, then by the id's first two characters, so whatever follows "(外" does not
 * matter.
 */
#include "render/ticket/takeout.h"

namespace kp::render {

bool isTakeOutOrder(const OrderHeader& header, const QString& orderPID) {
    if (header.AreaNo >= 90) return true;
    const QString head = orderPID.left(2);
    return head == QStringLiteral("外賣") || head == QStringLiteral("外帶") || head == QStringLiteral("外送") ||
           head == QStringLiteral("(外");
}

}  // namespace kp::render
