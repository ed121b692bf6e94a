#pragma once
// Which round of its order an order round is.

#include <QString>

namespace kp {

// "" for the order's first round, else the number of its rounds before this
// one ("1", "2", ...), counting the distinct order times of the order's open
// ORDERI rows (every kitchen port) in ascending order. A time that is not
// among them gives "". Errors: warning box "fdDO3_getOrderAddNo", "".
QString getOrderAddNo(const QString& pvOrderPID, const QString& pvOrderTime);

}  // namespace kp
