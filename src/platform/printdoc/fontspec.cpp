/*
 * Maps font names and colours to inks, and a FontSpec to a Qt font whose pixel size carries the
 * requested size directly.
 */
#include "platform/printdoc/fontspec.h"

#include <algorithm>
#include <cmath>

namespace kp::printdoc {

bool isDeviceFont(const QString& name) { return name == kFont8cpi || name == kFont8cpiRed || name == kFontControl; }

Ink inkFor(const QString& fontName, int textColor) {
    if (fontName == kFontControl) return Ink::None;
    if (fontName == kFont8cpi) return Ink::Black;
    if (fontName == kFont8cpiRed) return Ink::Red;
    return textColor == 255 ? Ink::Red : Ink::Black;
}

QFont qtFont(const FontSpec& spec) {
    QFont f(spec.name);
    // Size 10 gives 200 pixels; at least 1, because Qt rejects a pixel size of zero.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(spec.size * 20))));
    f.setBold(spec.bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

}  // namespace kp::printdoc
