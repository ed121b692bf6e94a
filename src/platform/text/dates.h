#pragma once
// The one date reader of the system.

#include <QDateTime>
#include <QStringView>
#include <optional>

namespace kp::text {

// A date is a four-digit year, a month and a day in that order, separated by
// "/", "-" or ".", month and day of one or two digits, optionally followed by
// a blank and a time "h:mm" or "h:mm:ss". Any other text, and an impossible
// date or time, is not a date.
std::optional<QDateTime> readDate(QStringView s);

// "YYYY/MM/DD", "YYYY/MM/DD HH:MM:SS" and "HH:MM:SS", the text forms used
// everywhere a date crosses a boundary.
QString ymdSlash(const QDate& d);
QString ymdHmsSlash(const QDateTime& dt);
QString hms(const QTime& t);

}  // namespace kp::text
