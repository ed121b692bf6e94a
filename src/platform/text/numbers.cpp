#include "platform/text/numbers.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

namespace kp::text {
namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

// Parses [+-]digits[.digits][(E|e)[+-]digits] from the start of `s`; returns
// the number of characters used (0 when there is no number).
qsizetype scanNumber(const std::string& s, double* out) {
    qsizetype i = 0;
    const qsizetype n = static_cast<qsizetype>(s.size());
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    qsizetype digits = 0;
    while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    if (i < n && s[i] == '.') {
        ++i;
        while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    }
    if (digits == 0) return 0;
    qsizetype end = i;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        qsizetype j = i + 1;
        if (j < n && (s[j] == '+' || s[j] == '-')) ++j;
        qsizetype expDigits = 0;
        while (j < n && std::isdigit(static_cast<unsigned char>(s[j]))) ++j, ++expDigits;
        if (expDigits > 0) end = j;
    }
    std::string part = s.substr(0, static_cast<size_t>(end));
    if (!part.empty() && part[0] == '+') part.erase(0, 1);
    double v = 0;
    auto r = std::from_chars(part.data(), part.data() + part.size(), v);
    if (r.ec != std::errc()) return 0;
    *out = v;
    return end;
}

std::string latinOnly(QStringView s) {
    std::string out;
    out.reserve(static_cast<size_t>(s.size()));
    for (QChar c : s) out.push_back(c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : '\x7f');
    return out;
}

}  // namespace

double Val(QStringView s) {
    QString packed;
    packed.reserve(s.size());
    for (QChar c : s)
        if (!isBlank(c)) packed.append(c);
    double v = 0;
    return scanNumber(latinOnly(packed), &v) > 0 ? v : 0.0;
}

bool isNumeric(QStringView s) {
    const std::string t = latinOnly(s.trimmed());
    double v = 0;
    return !t.empty() && scanNumber(t, &v) == static_cast<qsizetype>(t.size());
}

double toNumber(QStringView s) {
    const std::string t = latinOnly(s.trimmed());
    double v = 0;
    if (t.empty() || scanNumber(t, &v) != static_cast<qsizetype>(t.size())) return 0.0;
    return v;
}

QString shortestDecimal(double v) {
    if (!std::isfinite(v)) return QStringLiteral("0");
    if (v == 0) return QStringLiteral("0");  // also folds -0
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (r.ec != std::errc()) return QString::number(v, 'g', 17);
    return QString::fromLatin1(buf, r.ptr - buf);
}

QString zeroPad(double v, int digits) {
    const double r = std::round(v);
    const long long n = std::llabs(static_cast<long long>(r));
    QString t = QString::number(n).rightJustified(digits, u'0');
    return r < 0 ? QLatin1Char('-') + t : t;
}

}  // namespace kp::text
