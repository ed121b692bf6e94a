#pragma once
// How many pieces of paper one order row may print unit by unit. Nothing a
// kitchen orders needs more; a row beyond it (a mistyped or hostile
// quantity) would keep the service drawing strips or labels for ever.

#include <QString>
#include <optional>

namespace kp::render {

inline constexpr int kMaxUnitsPerRow = 999;

// The whole units of `qty` (fractions dropped), for a row printed one
// piece per unit; nullopt when that is more than kMaxUnitsPerRow, or `qty`
// is not a finite number.
std::optional<int> unitCount(double qty);

// The error record's text for a row printed once because of its quantity:
// the order, the item and the quantity, and what was printed instead.
QString beyondUnitsText(const QString& orderPID, const QString& itemName, double qty, const QString& printed);

}  // namespace kp::render
