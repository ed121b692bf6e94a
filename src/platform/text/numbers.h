#pragma once
// Reading numbers out of text the way the original run time did, and writing
// them back in the forms the system prints and stores.

#include <QString>
#include <QStringView>
#include <optional>

namespace kp::text {

// The leading number of a text ("12abc" -> 12, "abc" -> 0). Blanks, tabs and
// line feeds anywhere in the text are skipped first, as the classic Val did.
double Val(QStringView s);

// The whole text as a number; a text that is not a number (or is empty) gives 0.
double toNumber(QStringView s);

// True when the whole (trimmed) text is a number.
bool isNumeric(QStringView s);

// The shortest decimal text that reads back as the same double, never in
// exponent form: 2 -> "2", 1.5 -> "1.5", 0.1 -> "0.1", 1e38 -> a 1 and 38
// zeros.
QString shortestDecimal(double v);

// A whole number zero-padded to at least `digits` digits ("0000" -> 7 gives
// "0007"; -7 gives "-0007"); fractions are rounded half away from zero first.
// A number beyond 64 bits is written as shortestDecimal writes it; one that
// is not finite as 0.
QString zeroPad(double v, int digits);

// `v` rounded half away from zero, when that fits a 64-bit whole number.
std::optional<qint64> toWhole(double v);

// The same, raising Overflow (6) when it does not fit, as the classic run
// time's conversion to a whole number did.
qint64 wholeNumber(double v);

}  // namespace kp::text
