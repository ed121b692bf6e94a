/*
 * Turns a quantity into a count of pieces, and words the error for a row beyond the cap.
 */
#include "render/unitcap.h"

#include "platform/text/numbers.h"

#include <cmath>

namespace kp::render {

std::optional<int> unitCount(double qty) {
    if (!std::isfinite(qty)) return std::nullopt;
    const double whole = std::floor(qty);
    // Compared before the cast, as an oversized double has no defined int value: 999.5 floors to
    // 999 and passes, 1000 does not.
    if (whole > kMaxUnitsPerRow) return std::nullopt;
    return whole < 0 ? 0 : static_cast<int>(whole);
}

QString beyondUnitsText(const QString& orderPID, const QString& itemName, double qty, const QString& printed) {
    return QStringLiteral("Order %1, item %2: quantity %3 is more than %4 units; %5")
        .arg(orderPID, itemName, text::shortestDecimal(qty), QString::number(kMaxUnitsPerRow), printed);
}

}  // namespace kp::render
