#pragma once
// What the port label writers share: where their bytes go, the arguments of
// the text labels and the texts those labels derive from them.

#include <QByteArray>
#include <QString>
#include <functional>

namespace kp::labels {

// Sends bytes to the writer's port; raises when the port fails.
using PortOut = std::function<void(const QByteArray&)>;

// The text label writers' arguments. The texts are data: the renderer strips
// their control characters before a writer sees them.
struct TextLabelCall {
    int count = 0;  // copies; none below 1
    QString itemName;
    QString price;  // printed as passed
    QString priceCap;
    QString remark;
    QString checkNo;
    int totalCount = 0;  // labels of the whole run
    int printCount = 0;  // labels sent before this call
    QString tblName;
};

// The name text: the item name, "-" and the caption when there is one; a
// text over 36 bytes is cut to its first 14 characters.
QString textLabelName(const TextLabelCall& call);

// How many leading characters of `s` fit whole into `bytes` bytes.
qsizetype charsWithinBytes(QStringView s, qsizetype bytes);

// Pumps pending window events once.
void pumpEvents();

}  // namespace kp::labels
