#include "platform/text/mask.h"

#include <QRegularExpression>

namespace kp::text {

// A quoted or braced value ends at its closing character; a doubled one is
// part of the value, as connection strings read it.
QString maskPasswords(const QString& s) {
    static const QRegularExpression re(
        QStringLiteral(R"(\b(password|pwd)(\s*=\s*)("(?:[^"]|"")*"?|'(?:[^']|'')*'?|\{(?:[^}]|\}\})*\}?|[^;]*))"),
        QRegularExpression::CaseInsensitiveOption);
    if (!s.contains(QStringLiteral("pw"), Qt::CaseInsensitive) &&
        !s.contains(QStringLiteral("password"), Qt::CaseInsensitive))
        return s;
    QString out;
    qsizetype last = 0;
    auto it = re.globalMatch(s);
    while (it.hasNext()) {
        const auto m = it.next();
        out += QStringView(s).mid(last, m.capturedStart(3) - last);
        out += QStringLiteral("****");
        last = m.capturedEnd(3);
    }
    out += QStringView(s).mid(last);
    return out;
}

}  // namespace kp::text
