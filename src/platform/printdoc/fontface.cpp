/*
 * Picks ink and Qt font from plain values, with no state. Device font names are tested first, so
 * textColor counts only for other fonts.
 */
#include "platform/printdoc/fontface.h"

#include <algorithm>

namespace kp::printdoc {

bool isDeviceFont(const QString& name) { return name == kFont8cpi || name == kFont8cpiRed || name == kFontControl; }

Ink inkFor(const QString& fontName, int textColor) {
    if (fontName == kFontControl) return Ink::None;
    if (fontName == kFont8cpi) return Ink::Black;
    if (fontName == kFont8cpiRed) return Ink::Red;
    return textColor == 255 ? Ink::Red : Ink::Black;
}

ScaledFont qtFont(const FontFace& face) {
    constexpr int kPixels = 48;  // below the size above which Qt stops caching glyphs
    QFont f(face.name);
    f.setPixelSize(kPixels);
    f.setBold(face.bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    // 10 points are 200 twips, so the scale is 200 / 48, about 4.17.
    return {f, std::max(face.size, 0.05) * 20 / kPixels};
}

}  // namespace kp::printdoc
