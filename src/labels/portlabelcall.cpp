/*
 * Shared helpers of the port label writers, which measure text in bytes but cut it at whole
 * characters.
 */
#include "labels/portlabelcall.h"

#include "platform/os/clock.h"
#include "platform/text/cp950.h"

namespace kp::labels {

QString textLabelName(const TextLabelCall& call) {
    QString name = call.itemName;
    if (!call.priceCap.isEmpty()) name += u'-' + call.priceCap;
    if (text::byteLen(name) > 36) name = name.left(14);
    return name;
}

qsizetype charsWithinBytes(QStringView s, qsizetype bytes) {
    qsizetype used = 0;
    qsizetype chars = 0;
    for (QChar c : s) {
        // A character that would cross the limit is left out whole: two double-byte characters in
        // 3 bytes give 1.
        used += text::byteLen(QStringView(&c, 1));
        if (used > bytes) break;
        ++chars;
    }
    return chars;
}

void pumpEvents() { os::clock().doEvents(); }

}  // namespace kp::labels
