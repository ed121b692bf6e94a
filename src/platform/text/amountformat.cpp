/*
 * Turns an amount into text in two passes: parse reads the format into literal text and digit
 * counts, then apply rounds the amount to those counts and joins the pieces. Rounding, padding and
 * grouping all work on decimal digit strings. A format that parse refuses comes back as an empty
 * optional, and formatAmount then applies the default format. Nothing is kept between calls.
 */
#include "platform/text/amountformat.h"

#include "platform/text/numbers.h"

#include <cmath>
#include <optional>

namespace kp::text {
namespace {

// For "$#,##0.0#" this holds prefix "$", minWhole 1, grouped, minDecimals 1 and maxDecimals 2.
struct AmountFormat {
    QString prefix;
    QString suffix;
    int minWhole = 0;     // "0" in the whole part
    bool grouped = false;  // "," in the whole part
    int minDecimals = 0;  // "0" after the point
    int maxDecimals = 0;  // "0" and "#" after the point
};

bool isNumberChar(QChar c) { return c == u'0' || c == u'#' || c == u',' || c == u'.'; }

// Literal text: quotes removed, "\x" gives x. Unbalanced quotes fail.
std::optional<QString> literal(QStringView s) {
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        // Inside quotes a backslash is plain text; outside them, one at the very end has nothing
        // to escape and is kept.
        if (c == u'"') {
            quoted = !quoted;
        } else if (c == u'\\' && !quoted && i + 1 < s.size()) {
            out += s[++i];
        } else if (!quoted && (isNumberChar(c) || c == u';')) {
            return std::nullopt;  // a second number or a section
        } else {
            out += c;
        }
    }
    if (quoted) return std::nullopt;
    return out;
}

std::optional<AmountFormat> parse(QStringView f) {
    // The number is the first run of placeholders outside quotes and escapes.
    qsizetype first = -1;
    bool quoted = false;
    for (qsizetype i = 0; i < f.size() && first < 0; ++i) {
        // Quotes and escapes are followed as literal() follows them, so a "0" in quoted text does
        // not start the number.
        if (f[i] == u'"') quoted = !quoted;
        else if (f[i] == u'\\' && !quoted) ++i;
        else if (!quoted && isNumberChar(f[i])) first = i;
    }
    if (first < 0) return std::nullopt;
    qsizetype end = first;
    while (end < f.size() && isNumberChar(f[end])) ++end;

    const auto prefix = literal(f.first(first));
    const auto suffix = literal(f.sliced(end));
    if (!prefix || !suffix) return std::nullopt;

    AmountFormat out{*prefix, *suffix};
    const QStringView number = f.sliced(first, end - first);
    const qsizetype point = number.indexOf(u'.');
    if (point >= 0 && number.indexOf(u'.', point + 1) >= 0) return std::nullopt;
    const QStringView whole = point >= 0 ? number.first(point) : number;
    const QStringView decimals = point >= 0 ? number.sliced(point + 1) : QStringView();
    if (decimals.contains(u',')) return std::nullopt;
    // A lone "." or "," is refused, while ".00" is accepted and prints 0.5 as ".50".
    if (!whole.contains(u'0') && !whole.contains(u'#') && decimals.isEmpty()) return std::nullopt;
    out.minWhole = static_cast<int>(whole.count(u'0'));
    out.grouped = whole.contains(u',');
    out.minDecimals = static_cast<int>(decimals.count(u'0'));
    out.maxDecimals = static_cast<int>(decimals.size());
    // "#.0#": a "0" after a "#" still shows every digit up to it.
    if (const qsizetype lastZero = decimals.lastIndexOf(u'0'); lastZero >= 0)
        out.minDecimals = static_cast<int>(lastZero + 1);
    return out;
}

// Adds one unit in the last place of a digit string; "99" gives "100".
QString incremented(QString digits) {
    // The carry runs leftwards while it meets nines: "199" becomes "190", "100", then "200".
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != u'9') {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
        digits[i] = u'0';
    }
    return u'1' + digits;
}

QString groupedDigits(const QString& digits) {
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // n - i digits are still to be written, so "1234567" gets its commas before indexes 1 and
        // 4.
        if (i > 0 && (n - i) % 3 == 0) out += u',';
        out += digits[i];
    }
    return out;
}

QString apply(double amount, const AmountFormat& f) {
    // Round on the decimal text, so 2.675 rounds as the 2.675 it reads as.
    const QString plain = shortestDecimal(std::isfinite(amount) ? std::fabs(amount) : 0);
    const qsizetype dot = plain.indexOf(u'.');
    QString whole = dot >= 0 ? plain.first(dot) : plain;
    QString decimals = dot >= 0 ? plain.sliced(dot + 1) : QString();
    if (decimals.size() > f.maxDecimals) {
        const bool up = decimals[f.maxDecimals] >= u'5';
        decimals.truncate(f.maxDecimals);
        if (up) {
            // Both parts are incremented as one number so that a carry can cross the point: 9.995
            // at two decimals goes from "999" to "1000", split again into "10" and "00".
            const QString sum = incremented(whole + decimals);
            whole = sum.first(sum.size() - f.maxDecimals);
            decimals = sum.sliced(sum.size() - f.maxDecimals);
        }
    }
    // Pad to the maximum, then drop zeros down to the minimum: 1.5 under "0.0##" becomes "500",
    // then "5".
    decimals = decimals.leftJustified(f.maxDecimals, u'0');
    while (decimals.size() > f.minDecimals && decimals.endsWith(u'0')) decimals.chop(1);

    const bool zero = whole.count(u'0') == whole.size() && decimals.count(u'0') == decimals.size();
    // A zero whole part survives only through minWhole, so 0.5 prints as ".5" under "#.0" and
    // "0.5" under "0.0".
    if (whole == QStringLiteral("0")) whole.clear();
    whole = whole.rightJustified(f.minWhole, u'0');
    // Grouping follows the padding, so 7 under "0,000" gives "0,007".
    if (f.grouped) whole = groupedDigits(whole);

    QString out = f.prefix + whole;
    if (!decimals.isEmpty()) out += u'.' + decimals;
    out += f.suffix;
    // The sign goes before the prefix, and -0.4 under "0" prints "0" without one.
    return amount < 0 && !zero ? u'-' + out : out;
}

}  // namespace

QString formatAmount(double amount, QStringView format) {
    if (const auto f = parse(format)) return apply(amount, *f);
    // The result is dereferenced unchecked, so the default format must stay one that parse
    // accepts.
    return apply(amount, *parse(kDefaultAmountFormat));
}

}  // namespace kp::text
