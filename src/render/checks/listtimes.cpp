/*
 * Finds a time of day in text, trying a full date and time before a bare time, and formats it for
 * both printed forms.
 */
#include "render/checks/listtimes.h"

#include "platform/text/dates.h"

#include <QTime>
#include <optional>

namespace kp::render {
namespace {

std::optional<QTime> timeIn(const QString& text) {
    const QString t = text.trimmed();
    if (const auto dt = kp::text::readDate(t)) return dt->time();
    for (const char* f : {"h:mm:ss", "h:mm"})
        if (const QTime time = QTime::fromString(t, QString::fromLatin1(f)); time.isValid()) return time;
    return std::nullopt;
}

}  // namespace

QString hhmm(const QString& text) {
    const auto t = timeIn(text);
    return t ? t->toString(QStringLiteral("HHmm")) : QString();
}

QString hhColonMm(const QString& text, int addMinutes) {
    const auto t = timeIn(text);
    // Adding wraps within the day: "23:50" with 20 added minutes gives "00:10".
    return t ? t->addSecs(addMinutes * 60).toString(QStringLiteral("HH:mm")) : QString();
}

}  // namespace kp::render
