/*
 * Reads dates by checking the shape with a pattern first and the calendar second, and writes them
 * in fixed layouts.
 */
#include "platform/text/dates.h"

#include <QRegularExpression>

namespace kp::text {

std::optional<QDateTime> readDate(QStringView s) {
    static const QRegularExpression re(QStringLiteral(
        R"(^(\d{4})[/.\-](\d{1,2})[/.\-](\d{1,2})(?: (\d{1,2}):(\d{2})(?::(\d{2}))?)?$)"));
    const auto m = re.match(s.trimmed().toString());
    if (!m.hasMatch()) return std::nullopt;
    // The pattern lets "2023/2/30" through; QDate refuses it here.
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!d.isValid()) return std::nullopt;
    // A date without a time means midnight, and a time without seconds gets 0 seconds. "24:00"
    // fits the pattern but is refused by QTime.
    QTime t(0, 0, 0);
    if (m.hasCaptured(4)) {
        t = QTime(m.captured(4).toInt(), m.captured(5).toInt(),
                  m.hasCaptured(6) ? m.captured(6).toInt() : 0);
        if (!t.isValid()) return std::nullopt;
    }
    return QDateTime(d, t);
}

QString ymdSlash(const QDate& d) { return d.toString(QStringLiteral("yyyy/MM/dd")); }

QString ymdHmsSlash(const QDateTime& dt) { return dt.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")); }

QString hms(const QTime& t) { return t.toString(QStringLiteral("HH:mm:ss")); }

}  // namespace kp::text
