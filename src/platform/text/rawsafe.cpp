#include "platform/text/rawsafe.h"

#include "platform/text/cp950.h"

namespace kp::text {

QString rawSafe(QStringView s) {
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u == u'\t' || u == u'\r' || u == u'\n')
            out.append(u' ');
        else if (u < 0x20 || u == 0x7F)
            continue;
        else
            out.append(c);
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
            if (used < bytes) out.append(u'?');  // the lone lead byte of a cut character
            break;
        }
        out.append(c);
        used += w;
    }
    return out;
}

}  // namespace kp::text
