/*
 * Turns values into text: SQL literals, byte-aligned columns, display dates and hex dumps; it also
 * reads 16-bit integers and sleeps. variantText is the shared first step: SQLStr quotes its
 * result, alignB pads or cuts it, and dateOf parses it when the value holds neither a date nor a
 * date-time. DBDateDisp and HexDump report a failure through ShowErrMsg and return "", while
 * toInt16 throws to its caller. Display dates depend on the shared Calendar and DateSep settings.
 */
#include "foundation/texthelpers.h"

#include "foundation/globals.h"
#include "foundation/textlog.h"
#include "platform/core/error.h"
#include "platform/os/clock.h"
#include "platform/text/cp950.h"
#include "platform/text/dates.h"
#include "platform/text/numbers.h"
#include "platform/text/rawsafe.h"

#include <cmath>
#include <limits>

namespace kp {
namespace {

// Strips only U+0020, so tabs and line ends stay, unlike with QString::trimmed. In a text of
// blanks alone, start runs up to end and the result is empty.
QString trimSpaces(const QString& s) {
    qsizetype start = 0;
    qsizetype end = s.size();
    while (start < end && s[start] == u' ') ++start;
    while (end > start && s[end - 1] == u' ') --end;
    return s.mid(start, end - start);
}

// Widths count code-page-950 bytes, not characters: "中A" takes 3 bytes, so a width of 5 adds 2
// blanks.
QString alignB(const QVariant& value, int bytes, bool left) {
    if (bytes < 0) return {};
    if (value.isNull() || !value.isValid()) return QString(bytes, u' ');
    QString t = variantText(value);
    qsizetype width = text::byteLen(t);
    if (width > bytes) {
        t = text::leftBytes(t, bytes);
        // After the cut the text is taken to fill the column exactly, which makes the pad length 0
        // instead of negative.
        width = bytes;
    }
    const QString pad(bytes - width, u' ');
    return left ? t + pad : pad + t;
}

std::optional<QDate> dateOf(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return std::nullopt;
    // A date-time gives up its time of day here. Other types must read as a date from their text
    // form.
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate();
    case QMetaType::QDateTime: return v.toDateTime().date();
    default: break;
    }
    if (auto dt = text::readDate(variantText(v))) return dt->date();
    return std::nullopt;
}

// The platform's formatting of a pattern: YYYY, YY, MM, DD in either case,
// "/" as the date separator, everything else copied.
QString platformFormat(const QDate& d, const QString& pattern) {
    QString out;
    const QString up = pattern.toUpper();
    for (qsizetype i = 0; i < pattern.size();) {
        // YYYY is tested before YY, or a four-digit year would come out as two two-digit ones. For
        // 5 March 2024, "YYYY/MM" gives "2024/03" and "YYMMDD" gives "240305".
        if (up.mid(i, 4) == QStringLiteral("YYYY")) {
            out += QString::number(d.year()).rightJustified(4, u'0');
            i += 4;
        } else if (up.mid(i, 2) == QStringLiteral("YY")) {
            out += QString::number(d.year() % 100).rightJustified(2, u'0');
            i += 2;
        } else if (up.mid(i, 2) == QStringLiteral("MM")) {
            out += QString::number(d.month()).rightJustified(2, u'0');
            i += 2;
        } else if (up.mid(i, 2) == QStringLiteral("DD")) {
            out += QString::number(d.day()).rightJustified(2, u'0');
            i += 2;
        } else {
            out += pattern[i];
            ++i;
        }
    }
    return out;
}

QString two(int n) { return QString::number(n).rightJustified(2, u'0'); }

}  // namespace

qint16 toInt16(const QVariant& v) {
    // An invalid variant also answers true to isNull(), so this test must come first: no value
    // gives 0, while a typed null raises error 94.
    if (!v.isValid()) return 0;
    if (v.isNull()) throw Error(94, QStringLiteral("Invalid use of Null"));
    double d = 0;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        if (!text::isNumeric(s)) throw Error(err::TypeMismatch, QStringLiteral("Type mismatch"));
        d = text::toNumber(s);
    } else if (v.typeId() == QMetaType::Bool) {
        // True counts as -1 here; QVariant's own conversion would give 1.
        d = v.toBool() ? -1 : 0;
    } else {
        bool ok = false;
        d = v.toDouble(&ok);
        if (!ok) throw Error(err::TypeMismatch, QStringLiteral("Type mismatch"));
    }
    // Rounding comes before the range check. In the default rounding mode 2.5 gives 2 and 3.5
    // gives 4; 32767.4 still fits, while 32767.5 becomes 32768 and overflows.
    d = std::nearbyint(d);
    // Written so that NaN fails too: converting it would be undefined.
    if (!(d >= std::numeric_limits<qint16>::min() && d <= std::numeric_limits<qint16>::max()))
        throw Error(err::Overflow, QStringLiteral("Overflow"));
    return static_cast<qint16>(d);
}

QString variantText(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: return text::shortestDecimal(v.toDouble());
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate: return text::ymdSlash(v.toDate());
    case QMetaType::QTime: return text::hms(v.toTime());
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // Midnight counts as no time of day, so such a value shows its date alone.
        return dt.time() == QTime(0, 0) ? text::ymdSlash(dt.date()) : text::ymdHmsSlash(dt);
    }
    case QMetaType::QByteArray: return text::fromAnsi(v.toByteArray());
    default: return v.toString();
    }
}

QString SQLStr(const QVariant& pvValue) {
    QString t = variantText(pvValue);
    // A doubled quote cannot end the literal early: it's becomes 'it''s'.
    t.replace(u'\'', QStringLiteral("''"));
    return u'\'' + trimSpaces(t) + u'\'';
}

QVariant SQLStrV(const QVariant& pvValue) { return SQLStr(pvValue); }

QString AlignLeftB(const QVariant& pvText, int pvBytes) { return alignB(pvText, pvBytes, true); }

QString AlignRightB(const QVariant& pvText, int pvBytes) { return alignB(pvText, pvBytes, false); }

QString DBDateDisp(const QVariant& pvDate, const std::optional<QString>& pvDateFmt) {
    try {
        const auto date = dateOf(pvDate);
        if (!date) return {};
        const QDate d = *date;
        // Without a format, Calendar itself goes through the tests below. They match the exact
        // upper-case names, so "yyyy/mm/dd" falls through to the last return.
        const QString pattern = pvDateFmt.value_or(Calendar);
        // Years counted from 1911, at least two digits: 1920 gives "09" and 2024 gives "113". From
        // 2011 on, the CC patterns are therefore one character wider.
        const QString roc = QString::number(d.year() - 1911).rightJustified(2, u'0');
        if (pattern == QStringLiteral("CCMMDD")) return roc + two(d.month()) + two(d.day());
        if (pattern == QStringLiteral("CC/MM/DD")) return roc + DateSep + two(d.month()) + DateSep + two(d.day());
        if (pattern == QStringLiteral("YYYY/MM/DD"))
            return QString::number(d.year()).rightJustified(4, u'0') + DateSep + two(d.month()) + DateSep + two(d.day());
        if (pattern == QStringLiteral("YY/MM/DD"))
            return two(d.year() % 100) + DateSep + two(d.month()) + DateSep + two(d.day());
        if (pattern == QStringLiteral("YYYY/MM") || pattern == QStringLiteral("YYMMDD")) return platformFormat(d, pattern);
        return platformFormat(d, Calendar);
    } catch (...) {
        ShowErrMsg(QStringLiteral("DBDateDisp"));
        return {};
    }
}

QString HexDump(const QString& text, qint16 piPerLine) {
    try {
        // Low byte first: "A" (U+0041) gives 41 00. A character beyond U+FFFF is two QChars and so
        // gives four bytes.
        QByteArray utf16le;
        utf16le.reserve(text.size() * 2);
        for (QChar c : text) {
            const char16_t u = c.unicode();
            utf16le.append(static_cast<char>(u & 0xFF));
            utf16le.append(static_cast<char>(u >> 8));
        }
        return HexDumpBytes(utf16le, piPerLine);
    } catch (...) {
        ShowErrMsg(QStringLiteral("HexDump"));
        return {};
    }
}

QString HexDumpBytes(QByteArrayView bytes, qint16 piPerLine) {
    QString out;
    int count = 0;
    for (const char b : bytes) {
        // The line end waits for a further byte, so a full last line has none after it: 01 02 03
        // at 2 per line gives ".01 02 ", a line end, then ".03 ".
        if (count == piPerLine) {
            out += QStringLiteral("\r\n");
            count = 0;
        }
        if (count == 0) out += u'.';
        // Without the cast, bytes from 80 hex up would be negative where char is signed.
        out += QString::number(static_cast<unsigned char>(b), 16).toUpper().rightJustified(2, u'0') + u' ';
        ++count;
    }
    return out;
}

void DelaySec(float pnSeconds) {
    // Part milliseconds are dropped: 0.0019 seconds sleeps 1 ms. Zero, negative and NaN values do
    // not sleep.
    const double ms = std::floor(static_cast<double>(pnSeconds) * 1000.0);
    if (ms > 0) os::clock().sleepMs(static_cast<qint64>(ms));
}

}  // namespace kp
