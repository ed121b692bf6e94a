/*
 * Writes each label run as command bytes and CP950 text to the caller's PortOut: initialise, wait,
 * then the copies. The text label is rebuilt for every copy because its running number changes,
 * while a bar-code label is built once and the same bytes are sent again for each copy. Names are
 * split by characters or by encoded bytes, so that double-byte text fits the columns. CutCounter
 * spreads the cuts over two of the bar-code sizes; the third cuts once at the end.
 */
#include "labels/escposlabels.h"

#include "foundation/globals.h"
#include "foundation/texthelpers.h"
#include "labels/labelcommands.h"
#include "platform/text/cp950.h"

namespace kp::labels {
namespace {

using namespace labelcmd;

// Counts the labels since the last cut and cuts after every `every`-th.
class CutCounter {
public:
    explicit CutCounter(int every) : every_(every) {}
    // After a label: the cut when it completes a batch.
    QByteArray labelDone() {
        // With `every_` 10, labels 1 to 9 return no bytes and label 10 returns the cut and
        // restarts the count. A run of 20 therefore gets two cuts and none from finish(), while a
        // run of 23 gets its third cut there.
        if (++count_ < every_) return {};
        count_ = 0;
        return partialCut();
    }
    // After the run: the cut of a batch left open.
    QByteArray finish() const { return count_ ? partialCut() : QByteArray(); }

private:
    int every_;
    int count_ = 0;
};

QString price(const BarcodeLabel& label) { return QStringLiteral("$") + label.price; }

// CODE39 takes at most 11 characters on this label; longer codes go as CODABAR.
Barcode systemFor(const QString& code) { return code.size() > 11 ? Barcode::Codabar : Barcode::Code39; }

}  // namespace

void writeL90P35(const PortOut& out, const TextLabelCall& call, const QString& slipRemark1) {
    const QString name = textLabelName(call);
    QString nameLine1 = name;
    QString nameLine2;
    // Name lines are printed behind two blanks, so 18 bytes, or nine double-byte characters, fill
    // the 20 columns of the dashed rule.
    if (text::byteLen(name) > 18) {
        // A double-byte character across byte 18 ends line 1 as "?" and
        // begins line 2 whole, so no character is lost.
        nameLine1 = AlignLeftB(name, 18);
        nameLine2 = name.mid(charsWithinBytes(name, 18));
    }
    const QString head = call.tblName.isEmpty() ? QStringLiteral(" 單號.") : call.tblName + u'-';
    const QString foot = slipRemark1.isEmpty() ? AlignRightB(u'[' + call.tblName + u']', 20) : AlignRightB(slipRemark1, 20);

    out(initialize());
    pumpEvents();
    out(lineSpacingZero());
    DelaySec(0.5f);
    pumpEvents();
    for (int i = 1; i <= call.count; ++i) {
        const int n = call.printCount + i;
        // Table "A1", check number "0005" and label 3 of 12 give "A1-0005  數.3/12". Without a
        // check number the count is dropped too and only the head remains.
        const QString headLine = call.checkNo.isEmpty()
                                     ? head
                                     : head + call.checkNo + QStringLiteral("  數.%1/%2").arg(n).arg(call.totalCount);
        QByteArray label = line(headLine);
        label += line(QString(20, u'-'));
        label += line(QStringLiteral("  ") + nameLine1);
        // Sent even when the name fits on one line, so the remark, price and foot keep their
        // height on every label.
        label += line(QStringLiteral("  ") + nameLine2);
        label += line(QStringLiteral("  ") + call.remark);
        label += line(AlignRightB(QStringLiteral("$") + call.price, 19));
        label += line(foot);
        label += labelFeed();
        out(label);
        // Tests the number within the whole run, not this call's copy: with `printCount` 25 the
        // pause follows the fifth copy. The wait is taken in one-second steps so that events are
        // still handled in between.
        if (n == 30 || n == 60 || n == 90) {
            gMsg = QStringLiteral("處理標籤數太多, 需暫停送單");
            for (int s = 0; s < 10; ++s) {
                DelaySec(1);
                pumpEvents();
            }
        }
    }
}

void writeBL_50X55(const PortOut& out, const BarcodeLabel& label, const Bl50x55Texts& texts) {
    out(initialize());
    DelaySec(0.1f);

    QString name = label.itemName;
    // Eleven double-byte characters make 22 bytes: seven go on the first large line and the other
    // four fill the 8 bytes left of the price. With the price's 7 bytes that makes 15, the same
    // width as a price line without a name rest.
    if (name.size() > 11) name = AlignLeftB(name, 22);
    const QString nameA = name.left(7);
    const QString nameB = name.size() > 7 ? name.mid(7) : QString();
    const QString priceLine =
        nameB.isEmpty() ? AlignRightB(price(label), 15) : AlignLeftB(nameB, 8) + AlignRightB(price(label), 7);
    // Six blanks match the width of "成份: " (two double-byte characters, a colon and a blank), so
    // the further ingredient lines start under the first one's text.
    const auto indented = [](const QString& s) { return s.isEmpty() ? s : QStringLiteral("      ") + s; };

    QByteArray copy = line(QStringLiteral(" _< ") + texts.shopName + QStringLiteral(" >_"));
    copy += printMode(0x30) + kanjiMode(0x0C);
    copy += line(nameA);
    copy += line(priceLine);
    // ESC ! also sets the emphasis, so emphasized(true) has to follow printMode(0x00), which would
    // otherwise switch it off again.
    copy += printMode(0x00) + kanjiMode(0x00) + emphasized(true);
    copy += line(QStringLiteral("成份: ") + texts.line1);
    copy += line(indented(texts.line2));
    copy += line(indented(texts.line3));
    copy += line(texts.prodDate + u'~' + texts.endDate);
    copy += barcodeHeight(99) + barcodeWidth(2) + barcodeText(2) + barcodeFont(0x31);
    copy += barcode(systemFor(label.itemCode), text::toAnsi(label.itemCode)) + lineEnd();
    copy += emphasized(false);
    copy += labelFeed();

    CutCounter cuts(10);
    // The cut travels in the same write as the label that completes the batch.
    for (int i = 1; i <= label.count; ++i) out(copy + cuts.labelDone());
    out(cuts.finish());
}

void writeBL_40x25(const PortOut& out, const BarcodeLabel& label) {
    out(initialize());
    DelaySec(0.1f);

    QString line1 = label.itemName;
    QString line2 = QString(16, u' ') + QStringLiteral(" ") + price(label);
    if (text::byteLen(label.itemName) > 24) {
        line1 = label.itemName.left(12);
        line2 = label.itemName.mid(12) + QStringLiteral(" ") + price(label);
    }
    QByteArray copy = line(line1) + line(line2);
    copy += barcodeHeight(90) + barcodeWidth(2) + barcodeText(0);
    copy += barcode(Barcode::Code39, text::toAnsi(label.itemCode));
    copy += labelFeed();

    out(emphasized(true));
    for (int i = 1; i <= label.count; ++i) out(copy);
    // Emphasis was switched on once for the whole run and is switched off here; a run without
    // copies gets no cut.
    out(emphasized(false) + (label.count > 0 ? partialCut() : QByteArray()));
}

void writeBL_35X25(const PortOut& out, const BarcodeLabel& label) {
    pumpEvents();
    out(initialize() + lineSpacingZero() + initialize());
    DelaySec(0.5f);
    pumpEvents();

    // The limit of 14 leaves at most 5 characters for `partB`, which keeps the blank count 10 - 2
    // * size from going below 0. Two characters get 6 blanks and five get none, so ">" stays in
    // one column for double-byte names.
    const QString name = label.itemName.left(14);
    const QString partA = name.left(9);
    const QString partB = name.mid(9);
    QByteArray copy;
    if (name.size() > 9) {
        copy += line(u'<' + partA);
        copy += line(partB + QString(10 - 2 * partB.size(), u' ') + QStringLiteral("> ") + price(label));
    } else {
        copy += line(u'<' + partA + u'>');
        copy += line(QString(10, u' ') + price(label));
    }
    copy += barcodeHeight(90) + barcodeWidth(2) + barcodeText(2);
    copy += barcode(Barcode::Code39, text::toAnsi(label.itemCode));
    copy += labelFeed();

    CutCounter cuts(10);
    for (int i = 1; i <= label.count; ++i) out(copy + cuts.labelDone());
    out(cuts.finish());
}

}  // namespace kp::labels
