/*
 * Copies a text while replacing password values, walking the spans from connItemSpans and calling
 * itself on unenclosed values to find keys nested in them.
 */
#include "platform/text/mask.h"

#include "platform/text/connitems.h"

namespace kp::text {
namespace {

const QString kMask = QStringLiteral("****");

// True when the last word of `key` (its last run of letters and digits) is a
// password keyword: "Pwd", " pwd ", "ConnectADO:Pwd".
bool namesPassword(QStringView key) {
    qsizetype end = key.size();
    while (end > 0 && !key[end - 1].isLetterOrNumber()) --end;
    qsizetype begin = end;
    while (begin > 0 && key[begin - 1].isLetterOrNumber()) --begin;
    const QStringView word = key.mid(begin, end - begin);
    for (const QString& k : passwordKeys())
        if (word.compare(k, Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool enclosed(QChar c) { return c == u'"' || c == u'\'' || c == u'{'; }

void maskInto(QStringView s, QString& out) {
    // Everything before `last` has been dealt with. Separators, blank items and items without "="
    // are copied by the next append or the final one.
    qsizetype last = 0;
    for (const ConnItemSpan& item : connItemSpans(s)) {
        if (item.equals < 0) continue;
        qsizetype value = item.equals + 1;
        while (value < item.end && s[value].isSpace()) ++value;
        out += s.mid(last, value - last);
        last = item.end;
        if (namesPassword(s.mid(item.begin, item.equals - item.begin))) {
            // An empty value is masked as well, so "Pwd=" becomes "Pwd=****".
            out += kMask;
        } else if (value < item.end && !enclosed(s[value])) {
            // For "Data Source=x Pwd=y" this call gets "x Pwd=y". Each call starts after an "=",
            // so the text shrinks and the recursion ends.
            maskInto(s.mid(value, item.end - value), out);
        } else {
            out += s.mid(value, item.end - value);
        }
    }
    out += s.mid(last);
}

}  // namespace

QString maskPasswords(const QString& s) {
    if (!s.contains(u'=')) return s;
    QString out;
    out.reserve(s.size());
    maskInto(s, out);
    return out;
}

}  // namespace kp::text
