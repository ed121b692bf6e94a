#pragma once
// The text and table attributes of the print control, and its current
// point. They belong to the control, not to a document: they carry over from
// one document to the next.

#include "platform/printdoc/fontface.h"

#include <QString>

namespace kp::printdoc {

struct Attributes {
    // Right alignment is a value of this control's own, outside the values
    // the printing code was written with (which only centres or aligns left).
    static constexpr int kAlignRight = 100;

    QString fontName = QStringLiteral("Arial");
    double fontSize = 10;
    bool fontBold = false;
    int textColor = 0;       // 0 black, 255 red
    int textAlign = 0;       // 1 centred, kAlignRight right; 0, 6 and every other value left
    double lineSpacing = 100;  // percent of single spacing
    int tableBorder = 0;
    QString tableSep = QStringLiteral("|;");
    int marginLeft = 0;
    int marginRight = 0;
    int marginTop = 0;
    int marginBottom = 0;
    // Text wraps at the right margin like a paragraph, but ends no line.
    bool wrapsText = false;

    FontFace font() const { return {fontName, fontSize, fontBold}; }
    Ink ink() const { return inkFor(fontName, textColor); }
    bool centred() const { return textAlign == 1; }
    bool rightAligned() const { return textAlign == kAlignRight; }
};

// The current point. `openLine` is the height of what a Text put on the
// current line without ending it; 0 when the line is not open.
struct Cursor {
    int x = 0;
    int y = 0;
    int openLine = 0;
};

}  // namespace kp::printdoc
