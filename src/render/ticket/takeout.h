#pragma once
// Which orders are take-out: the order ticket and the ESC/POS ticket decide
// alike, so KPNoTakeOut and TakeOutNoSlip act on the same orders.

#include "render/ticket/orderround.h"

#include <QString>

namespace kp::render {

// Area 90 or above, or an order id beginning with "外賣", "外帶", "外送" or "(外".
bool isTakeOutOrder(const OrderHeader& header, const QString& orderPID);

}  // namespace kp::render
