#pragma once
// Small shared helpers: SQL literals, fixed byte-width columns, dates for
// display, hex dumps and sleeping.

#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <optional>

namespace kp {

// Quotes doubled, surrounding blanks trimmed, enclosed in single quotes; a
// null value gives "''". For display and legacy call sites only: statements
// bind their values as parameters.
QString SQLStr(const QVariant& pvValue);
QVariant SQLStrV(const QVariant& pvValue);

// The value as text, exactly `pvBytes` code-page-950 bytes wide: cut at the
// byte (a split double-byte character ends in "?"), padded with blanks after
// (AlignLeftB) or before (AlignRightB) it. Null gives blanks; a negative
// width gives "".
QString AlignLeftB(const QVariant& pvText, int pvBytes);
QString AlignRightB(const QVariant& pvText, int pvBytes);

// A date for display in one of the named patterns ("CCMMDD", "YYYY/MM",
// "YYMMDD", "CC/MM/DD", "YYYY/MM/DD", "YY/MM/DD"), else in the `Calendar`
// pattern; "" when the value is not a date.
QString DBDateDisp(const QVariant& pvDate, const std::optional<QString>& pvDateFmt = std::nullopt);

// The text's UTF-16LE bytes in hexadecimal, `piPerLine` to a line.
QString HexDump(const QString& text, qint16 piPerLine);
// The same layout for bytes as they are: a line end and "." before each
// line, every byte as two upper-case hex digits and a blank. A `piPerLine`
// of 0 puts every byte on one line; no bytes give "".
QString HexDumpBytes(QByteArrayView bytes, qint16 piPerLine);

// Sleeps the whole milliseconds of `pnSeconds`; no events are processed.
void DelaySec(float pnSeconds);

// The value as text, the way the classic run time converted a variant.
QString variantText(const QVariant& v);

// The value as the classic 16-bit conversion read it: numbers and numeric
// texts rounded half to even; no value gives 0. Raises on NULL, on anything
// that is no number and on a result outside -32768 to 32767.
qint16 toInt16(const QVariant& v);

}  // namespace kp
