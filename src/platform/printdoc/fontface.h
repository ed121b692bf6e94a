#pragma once
// Fonts and inks of the print documents, including the receipt printers'
// device fonts: "8 cpi" prints black, "8 cpi (RED)" prints red, and "control"
// prints nothing but sounds the buzzer for every "C".

#include <QFont>
#include <QString>

namespace kp::printdoc {

inline const QString kFont8cpi = QStringLiteral("8 cpi");
inline const QString kFont8cpiRed = QStringLiteral("8 cpi (RED)");
inline const QString kFontControl = QStringLiteral("control");

// A device-font character is 8 per inch: 180 twips per code-page-950 byte.
inline constexpr int kDeviceCharTwips = 180;

struct FontFace {
    QString name;
    double size = 10;  // points
    bool bold = false;
    bool operator==(const FontFace&) const = default;
};

enum class Ink { Black, Red, None };

bool isDeviceFont(const QString& name);

// The ink text is printed in: the device fonts decide for themselves;
// otherwise text colour 255 (pure red) prints red and any other colour black.
Ink inkFor(const QString& fontName, int textColor);

// The Qt font of `face`, and the scale that takes its metrics to twips. The
// font is made at one small pixel size, unhinted, and scaled: its metrics do
// not depend on a device, and Qt caches the glyphs of small sizes only.
struct ScaledFont {
    QFont font;
    double scale = 1;  // twips per pixel of `font`
};
ScaledFont qtFont(const FontFace& face);

}  // namespace kp::printdoc
