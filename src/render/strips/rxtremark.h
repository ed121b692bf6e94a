#pragma once
// The remark block of the "RXT" strip: the remark split at every "." into
// parts, each trimmed; a number prints alone in large type, other text one
// "、" piece a line.

#include <QList>
#include <QString>
#include <QStringList>

namespace kp::render {

struct RemarkPart {
    bool numeric = false;
    QStringList lines;  // the number, or the pieces (each but the last ends "、")
};

// After trimming: an optional sign, ASCII digits (commas between digits
// allowed) and an optional exponent; "" and full-width digits are not.
bool isRemarkNumber(const QString& part);

QList<RemarkPart> remarkParts(const QString& remark);

}  // namespace kp::render
