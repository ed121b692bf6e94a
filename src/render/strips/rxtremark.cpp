/*
 * Breaks a remark into number and text parts, so that the strip can print each kind in its own
 * size.
 */
#include "render/strips/rxtremark.h"

#include <QRegularExpression>

namespace kp::render {

bool isRemarkNumber(const QString& part) {
    // 1,200 and -3e2 match, 1,,2 does not.
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+(?:,[0-9]+)*(?:[eE][+-]?[0-9]+)?$"));
    return number.match(part.trimmed()).hasMatch();
}

QList<RemarkPart> remarkParts(const QString& remark) {
    QList<RemarkPart> out;
    for (const QString& raw : remark.split(u'.')) {
        const QString part = raw.trimmed();
        if (isRemarkNumber(part)) {
            out.append({true, {part}});
            continue;
        }
        // An empty part counts as text with one empty piece, so 1..2 gives three parts.
        QStringList pieces = part.split(u'、');
        for (qsizetype i = 0; i + 1 < pieces.size(); ++i) pieces[i] += u'、';
        out.append({false, pieces});
    }
    return out;
}

}  // namespace kp::render
