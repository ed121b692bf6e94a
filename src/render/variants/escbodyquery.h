#pragma once
// Which rows the ESC/POS ticket's body lists under KPSortByType.

#include "render/ticket/rowquery.h"

#include <optional>

namespace kp::render {

// "Y", "G" and "S" group or order as on the order ticket; "T" orders by
// TypeNo, then ListNo. nullopt for every other mode (the order ticket's own
// modes "WK", "II" and "NAME" too): the body keeps the base rows in ListNo
// order.
std::optional<BoundQuery> escBodyQuery(const QString& mode, const RoundKeys& keys);

}  // namespace kp::render
