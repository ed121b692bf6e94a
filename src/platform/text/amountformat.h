#pragma once
// Amounts printed through the shop's amount format (the INI key AmtFmt):
// "0" a digit always shown, "#" a digit shown when significant, "," grouping
// by thousands in the whole part, "." the decimal point, literal text before
// and after the number ("\x" or "..." quoting allowed there).

#include <QString>
#include <QStringView>

namespace kp::text {

inline constexpr char16_t kDefaultAmountFormat[] = u"#,##0";

// `amount` in `format`: rounded to the format's decimals with halves away
// from zero on the amount's decimal value (2.675 with "0.00" gives 2.68),
// "-" before the whole text of a negative amount that does not round to 0.
// An empty format, or one this cannot read (no digit placeholder, two
// decimal points, text inside the number, sections), formats as "#,##0".
QString formatAmount(double amount, QStringView format);

}  // namespace kp::text
