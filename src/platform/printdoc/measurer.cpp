#include "platform/printdoc/measurer.h"

#include "platform/text/cp950.h"

#include <cmath>

namespace kp::printdoc {
namespace {

// Single spacing of a device font: 1.2 times its point size, the usual
// leading of a printer font.
constexpr double kDeviceLeading = 1.2;

QString cacheKey(const FontSpec& f) {
    return f.name + u'\x1f' + QString::number(f.size) + (f.bold ? QStringLiteral("b") : QString());
}

}  // namespace

QFontMetricsF& TextMeasurer::metrics(const FontSpec& font) {
    auto& slot = cache_[cacheKey(font)];
    if (!slot) slot = std::make_shared<QFontMetricsF>(qtFont(font));
    return *slot;
}

int TextMeasurer::width(const FontSpec& font, QStringView text) {
    if (text.isEmpty()) return 0;
    if (isDeviceFont(font.name)) return static_cast<int>(text::byteLen(text)) * kDeviceCharTwips;
    return static_cast<int>(std::lround(metrics(font).horizontalAdvance(text.toString())));
}

int TextMeasurer::lineHeight(const FontSpec& font) {
    if (isDeviceFont(font.name)) return static_cast<int>(std::lround(std::max(font.size, 0.0) * 20 * kDeviceLeading));
    return static_cast<int>(std::lround(metrics(font).lineSpacing()));
}

int TextMeasurer::lineHeight(const FontSpec& font, double lineSpacing) {
    const double factor = lineSpacing > 0 ? lineSpacing / 100.0 : 1.0;
    return static_cast<int>(std::lround(lineHeight(font) * factor));
}

}  // namespace kp::printdoc
