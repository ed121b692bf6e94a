#pragma once
// Code page 950 (Traditional Chinese, Big5 with the Windows extensions), the
// "ANSI" code page every file, print column and printer byte of the system is
// measured in.

#include <QByteArray>
#include <QString>

namespace kp::text {

// Encodes to code page 950. A character the code page lacks becomes "?",
// one "?" per UTF-16 unit (so a character outside the BMP gives "??").
QByteArray toAnsi(QStringView s);

// Decodes code page 950. A lead byte without a valid trail byte, and a byte
// the code page does not map, become "?".
QString fromAnsi(QByteArrayView bytes);

// Number of code-page-950 bytes of the text.
qsizetype byteLen(QStringView s);

}  // namespace kp::text
