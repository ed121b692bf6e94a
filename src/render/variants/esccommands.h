#pragma once
// The ESC/POS commands of the ESC/POS ticket and strips, sent as raw chunks.
// Text mode only: no character-set, code-page, colour or buzzer command; the
// printer prints code page 950 text in its own fonts.

#include "foundation/esctext.h"

#include <QByteArray>
#include <QString>

namespace kp::render::esc {

inline constexpr const char* kInit = "1b40";          // ESC @
inline constexpr const char* kAlignLeft = "1b6100";   // ESC a 0
inline constexpr const char* kNormal = "1b2100";      // ESC ! 0
inline constexpr const char* kWide = "1b2120";        // ESC ! 0x20
inline constexpr const char* kWideTall = "1b2130";    // ESC ! 0x30
inline constexpr const char* kKanjiNormal = "1c2100";    // FS ! 0
inline constexpr const char* kKanjiWide = "1c2104";      // FS ! 0x04
inline constexpr const char* kKanjiWideTall = "1c210c";  // FS ! 0x0C
inline constexpr const char* kSpacing20 = "1b3314";   // ESC 3 20
inline constexpr const char* kSpacing70 = "1b3346";   // ESC 3 70
inline constexpr const char* kSpacing80 = "1b3350";   // ESC 3 80
inline constexpr const char* kFeedLine = "1b6401";    // ESC d 1
inline constexpr const char* kCut = "1b6901";         // ESC i 01

// One command (hex bytes, all below 0x80) as one raw chunk.
inline void command(printdoc::PrintControl& vsp, const char* hex) {
    EscText(vsp, QString::fromLatin1(QByteArray::fromHex(hex)));
}

// The rule under headings and above footers.
inline QString rule() { return QString(42, u'-'); }

}  // namespace kp::render::esc
