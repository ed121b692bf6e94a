#pragma once

#include <QString>

namespace kp::text {

// Makes data text safe to print: TAB, CR and LF become a blank (a CR LF pair
// one), every other control character (C0, DEL and C1, U+0080-U+009F) is
// removed. In raw printer bytes text from the database can never smuggle a
// printer command; in a drawn document it never shows as a box nor breaks
// the line its renderer laid out.
QString rawSafe(QStringView s);

// The first `bytes` code-page-950 bytes of the text, as text. When the cut
// falls inside a double-byte character the field ends with "?" (one byte), so
// the result measures exactly min(bytes, byteLen(s)) bytes.
QString leftBytes(QStringView s, qsizetype bytes);

}  // namespace kp::text
