/*
 * Reads numbers from text and writes them as plain decimals, independently of the locale. The
 * three readers reduce their text to ASCII and share one scanner; they differ in the blanks they
 * skip and in whether text may follow the number. The writers and whole-number conversions round
 * halves away from zero and deal with values that are not finite or do not fit.
 */
#include "platform/text/numbers.h"

#include "platform/core/error.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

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
    // At least one digit is needed on either side of the point: "5." and ".5" are numbers, "." is
    // not.
    if (digits == 0) return 0;
    qsizetype end = i;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        qsizetype j = i + 1;
        if (j < n && (s[j] == '+' || s[j] == '-')) ++j;
        qsizetype expDigits = 0;
        while (j < n && std::isdigit(static_cast<unsigned char>(s[j]))) ++j, ++expDigits;
        // An exponent without digits is left unread, so "12e" uses two characters: Val gives 12,
        // isNumeric says no.
        if (expDigits > 0) end = j;
    }
    std::string part = s.substr(0, static_cast<size_t>(end));
    // from_chars does not accept a leading "+". `end` is already fixed, so the returned count
    // still includes it.
    if (!part.empty() && part[0] == '+') part.erase(0, 1);
    double v = 0;
    auto r = std::from_chars(part.data(), part.data() + part.size(), v);
    // A value out of double's range, such as "1e999", counts as no number.
    if (r.ec != std::errc()) return 0;
    *out = v;
    return end;
}

std::string latinOnly(QStringView s) {
    std::string out;
    out.reserve(static_cast<size_t>(s.size()));
    // Each UTF-16 unit gives exactly one char, so lengths stay comparable; the filler stops the
    // scan at non-ASCII characters.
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
    // The scanner returns 0 for an empty text, which would equal its size, hence the separate
    // test.
    return !t.empty() && scanNumber(t, &v) == static_cast<qsizetype>(t.size());
}

double toNumber(QStringView s) {
    const std::string t = latinOnly(s.trimmed());
    double v = 0;
    // Unlike Val, trailing text spoils the whole: "12abc" gives 0 here.
    if (t.empty() || scanNumber(t, &v) != static_cast<qsizetype>(t.size())) return 0.0;
    return v;
}

QString shortestDecimal(double v) {
    if (!std::isfinite(v)) return QStringLiteral("0");
    if (v == 0) return QStringLiteral("0");  // also folds -0
    // The shortest digits that read back as `v` ("d.ddde±x"), written out
    // without the exponent: 1e38 is a 1 and 38 zeros, not the double's
    // exact 99999999999999997748809823456034029568.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    const std::string_view sci(buf, static_cast<std::size_t>(r.ptr - buf));
    const std::size_t e = sci.find('e');
    const bool negative = sci.front() == '-';
    std::string digits;
    for (char c : sci.substr(negative ? 1 : 0, e - (negative ? 1 : 0)))
        if (c != '.') digits += c;
    int exponent = 0;
    const std::string_view exp = sci.substr(e + 1);
    std::from_chars(exp.data() + (exp.front() == '+' ? 1 : 0), exp.data() + exp.size(), exponent);
    // Three cases follow: 0.001 has point -2 and gives "0." + "00" + "1"; 1e38 has point 39 and
    // gets 38 zeros; 1234.5 has point 4 and splits "12345" after "1234".
    const long long point = exponent + 1;  // digits before the decimal point
    const auto n = static_cast<long long>(digits.size());
    std::string out;
    if (point <= 0) out = "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
    else if (point >= n) out = digits + std::string(static_cast<std::size_t>(point - n), '0');
    else out = digits.substr(0, static_cast<std::size_t>(point)) + '.' + digits.substr(static_cast<std::size_t>(point));
    return QString::fromLatin1((negative ? "-" : "") + out);
}

QString zeroPad(double v, int digits) {
    const double r = std::isfinite(v) ? std::round(v) : 0.0;
    const auto whole = toWhole(std::fabs(r));
    // The padding is applied to the magnitude, so a minus sign adds to the width. Longer numbers
    // are not cut.
    QString t = (whole ? QString::number(*whole) : shortestDecimal(std::fabs(r))).rightJustified(digits, u'0');
    return r < 0 ? QLatin1Char('-') + t : t;
}

std::optional<qint64> toWhole(double v) {
    // 2^63 is exact as a double; every double below it converts exactly.
    constexpr double kLimit = 9223372036854775808.0;
    const double r = std::round(v);
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    // It must precede the cast, which is undefined for values out of range.
    if (!(r >= -kLimit && r < kLimit)) return std::nullopt;
    return static_cast<qint64>(r);
}

qint64 wholeNumber(double v) {
    const auto whole = toWhole(v);
    if (!whole) throw Error(err::Overflow, QStringLiteral("Overflow"));
    return *whole;
}

}  // namespace kp::text
