#pragma once

#include <QString>

namespace kp::text {

// Makes data text safe to embed in raw printer bytes: TAB, CR and LF become a
// blank, every other control character (0x00-0x1F, 0x7F) is removed, so text
// from the database can never smuggle a printer command.
QString rawSafe(QStringView s);

// The first `bytes` code-page-950 bytes of the text, as text. When the cut
// falls inside a double-byte character the field ends with "?" (one byte), so
// the result measures exactly min(bytes, byteLen(s)) bytes.
QString leftBytes(QStringView s, qsizetype bytes);

}  // namespace kp::text
