/*
 * Writes a text label as PPLA records, one complete format per copy. The name and remark are
 * prepared once before the loop, while the running number and the clock are taken anew for each
 * copy. The records of a copy are collected in one buffer and handed to the port together, so a
 * failure while building a label sends no part of it.
 */
#include "labels/pplalabel.h"

#include "foundation/texthelpers.h"
#include "labels/labelcommands.h"
#include "labels/labeltexts.h"

namespace kp::labels {

using labelcmd::record;
using labelcmd::STX;

void writeARGP35(const PortOut& out, const TextLabelCall& call, const QString& slipRemark1) {
    const QString name = textLabelName(call);
    const QString remark = AlignLeftB(call.remark, 13);
    for (int i = 1; i <= call.count; ++i) {
        // Numbering continues from the labels sent earlier: with 3 sent, 2 copies and a total of
        // 10, the labels read 4/10 and 5/10.
        const int n = call.printCount + i;
        QByteArray label = record(QChar(STX) + QStringLiteral("KI<0"));
        label += record(QChar(STX) + QStringLiteral("L"));
        label += record(QStringLiteral("D11"));
        pumpEvents();
        // Field records: rotation, font, multipliers, size, row, column, data.
        label += record(QStringLiteral("120000000850115%1/%2").arg(n).arg(call.totalCount));
        label += record(QStringLiteral("120000000850010[") + labelClock(QStringLiteral("hh:mm")) + u']');
        if (!call.checkNo.isEmpty()) label += record(QStringLiteral("1;0005000850070") + call.checkNo);
        label += record(QStringLiteral("120000000780010") + QString(22, u'-'));
        // The name is split after 9 characters over rows 0068 and 0053; a shorter name leaves the
        // second record without data.
        label += record(QStringLiteral("1;0005000680010") + name.left(9));
        label += record(QStringLiteral("1;0005000530010") + name.mid(9));
        label += record(QStringLiteral("1;0005000380010口味:") + remark.left(4));
        label += record(QStringLiteral("1;0005000250010") + remark.mid(4));
        label += record(QStringLiteral("122200000400095") + call.price);
        label += record(QStringLiteral("1;0005000100010") + slipRemark1);
        label += record(QStringLiteral("PE"));
        label += record(QStringLiteral("H15"));
        label += record(QStringLiteral("E"));
        out(label);
    }
}

}  // namespace kp::labels
