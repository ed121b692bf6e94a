/*
 * Device fonts are measured by arithmetic alone, from byte count and point size; other fonts go
 * through metrics(), which keeps one Metrics per font with its Qt scale and the widths already
 * measured. Both lineHeight overloads rest on the same single-spacing height.
 */
#include "platform/printdoc/measurer.h"

#include "platform/text/cp950.h"

#include <cmath>

namespace kp::printdoc {
namespace {

// Single spacing of a device font: 1.2 times its point size, the usual
// leading of a printer font.
constexpr double kDeviceLeading = 1.2;
constexpr qsizetype kWidthCacheSize = 4096;

// The separator keeps name and size apart: without it "A1" at 2 and "A" at 12 would share a key.
QString cacheKey(const FontFace& f) {
    return f.name + u'\x1f' + QString::number(f.size) + (f.bold ? QStringLiteral("b") : QString());
}

}  // namespace

TextMeasurer::Metrics& TextMeasurer::metrics(const FontFace& font) {
    if (last_ && font == lastFont_) return *last_;
    auto& slot = cache_[cacheKey(font)];
    if (!slot) {
        const ScaledFont f = qtFont(font);
        slot = std::make_shared<Metrics>(Metrics{QFontMetricsF(f.font), f.scale, {}});
    }
    lastFont_ = font;
    // The raw pointer survives a rehash of cache_, because the shared_ptr keeps the Metrics itself
    // in place and no entry is removed.
    last_ = slot.get();
    return *slot;
}

int TextMeasurer::width(const FontFace& font, QStringView text) {
    if (text.isEmpty()) return 0;
    if (isDeviceFont(font.name)) return static_cast<int>(text::byteLen(text)) * kDeviceCharTwips;
    Metrics& m = metrics(font);
    const QString key = text.toString();
    if (const auto hit = m.widths.constFind(key); hit != m.widths.cend()) return *hit;
    if (m.widths.size() >= kWidthCacheSize) m.widths.clear();
    const int w = static_cast<int>(std::lround(m.metrics.horizontalAdvance(key) * m.scale));
    m.widths.insert(key, w);
    return w;
}

int TextMeasurer::lineHeight(const FontFace& font) {
    // 12 points give 12 * 20 * 1.2 = 288 twips; a negative size counts as 0.
    if (isDeviceFont(font.name)) return static_cast<int>(std::lround(std::max(font.size, 0.0) * 20 * kDeviceLeading));
    const Metrics& m = metrics(font);
    return static_cast<int>(std::lround(m.metrics.lineSpacing() * m.scale));
}

int TextMeasurer::lineHeight(const FontFace& font, double lineSpacing) {
    const double factor = lineSpacing > 0 ? lineSpacing / 100.0 : 1.0;
    return static_cast<int>(std::lround(lineHeight(font) * factor));
}

}  // namespace kp::printdoc
