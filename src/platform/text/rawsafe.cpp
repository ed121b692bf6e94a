/*
 * Prepares text for printing, one function filtering control characters and the other cutting to a
 * width in code-page bytes, both one UTF-16 unit at a time.
 */
#include "platform/text/rawsafe.h"

#include "platform/text/cp950.h"

namespace kp::text {

QString rawSafe(QStringView s) {
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t u = s[i].unicode();
        if (u == u'\r' && i + 1 < s.size() && s[i + 1] == u'\n') continue;  // the LF gives the pair's blank
        if (u == u'\t' || u == u'\r' || u == u'\n')
            out.append(u' ');
        else if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
            continue;
        else
            out.append(s[i]);
    }
    return out;
}

QString leftBytes(QStringView s, qsizetype bytes) {
    if (bytes <= 0) return {};
    QString out;
    qsizetype used = 0;
    for (QChar c : s) {
        const qsizetype w = byteLen(QStringView(&c, 1));
        if (used + w > bytes) {
            // "A中" cut to 2 bytes gives "A?"; when the characters before the cut fill the width
            // exactly, no "?" is added.
            if (used < bytes) out.append(u'?');  // the lone lead byte of a cut character
            break;
        }
        out.append(c);
        used += w;
    }
    return out;
}

}  // namespace kp::text
