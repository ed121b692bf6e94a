/*
 * Builds a slip as a list of byte blocks from a cleaned copy of the order item. The layout selects
 * one constant rule set, and the list is then put together in print order. Text passes through one
 * helper that ends and encodes it, while printer commands are built as raw bytes and skip the
 * encoding. A size command holds until the next one, so its place in the list decides how the
 * following text prints.
 */
#include "service/serialslips.h"

#include "foundation/texthelpers.h"
#include "platform/text/cp950.h"
#include "platform/text/numbers.h"
#include "platform/text/rawsafe.h"

namespace kp::service {
namespace {

const QString kCrLf = QStringLiteral("\r\n");
// Counted in bytes, not characters: a Chinese character takes two in code page 950, so ten of them
// fill the name.
constexpr int kNameBytes = 20;

// Where the two slips differ; everything else they share.
struct LayoutRules {
    char chineseDoubleSize;  // FS ! bits: 0C double width and height, 08 double height
    QString orderIndent;
    QString timeLabel;
    QString timeGap;
    QString itemLabel;
    bool fitName;                // cut or padded to exactly 20 bytes
    bool quantityWithoutRemark;  // the quantity line is written without a remark too
};

// Both rule sets are built once and live until the program ends, so the returned reference stays
// valid. Any layout other than Item gets the sample rules.
const LayoutRules& rulesOf(SerialSlipLayout layout) {
    static const LayoutRules item{0x0C,
                                  QStringLiteral("   ["),
                                  QStringLiteral("點單時間:"),
                                  QStringLiteral("   "),
                                  QStringLiteral("  項次-"),
                                  true,
                                  true};
    static const LayoutRules sample{0x08,
                                    QStringLiteral("     ["),
                                    QStringLiteral("點單時間: "),
                                    QStringLiteral("     "),
                                    QStringLiteral("       項次 - "),
                                    false,
                                    false};
    return layout == SerialSlipLayout::Item ? item : sample;
}

// Takes ints because 0xFF in braces would not convert to a signed char; the cast keeps the low
// eight bits. Appending byte by byte also keeps the 00 values that would end a C string.
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values) out.append(static_cast<char>(v));
    return out;
}

// CR LF is added here, after the data was cleaned, because the cleaning takes out control
// characters.
QByteArray line(const QString& text) { return text::toAnsi(text + kCrLf); }

QByteArray leftJustify() { return bytes({0x1B, 0x61, 0x00}); }
QByteArray chineseSize(char bits) { return bytes({0x1C, 0x21, bits}); }
QByteArray doubleSize() { return bytes({0x1B, 0x21, 0x30}); }
QByteArray normalSize() { return bytes({0x1B, 0x21, 0x00}); }
QByteArray chineseNormalSize() { return chineseSize(0x00); }
QByteArray rule() { return line(QString(32, u'-')); }
QByteArray feedTenLines() { return bytes({0x1B, 0x64, 0x0A}); }
QByteArray partialCut() { return bytes({0x1B, 0x69, 0x01}); }

}  // namespace

SerialSlipItem SerialSlipItem::rawSafe() const {
    SerialSlipItem s = *this;
    // The pointers lead into the copy, so the caller's item stays as it was. A new text field that
    // gets printed must be added to this list.
    for (QString* t : {&s.serialNo, &s.orderCode, &s.orderTime, &s.itemNo, &s.itemName, &s.caption, &s.remark})
        *t = text::rawSafe(*t);
    return s;
}

QString SerialSlipItem::nameText() const {
    return caption.isEmpty() ? itemName : itemName + u'-' + caption;
}

QString SerialSlipItem::quantityText() const { return text::shortestDecimal(quantity); }

QList<QByteArray> serialSlip(SerialSlipLayout layout, const SerialSlipItem& data, const QTime& printedAt) {
    const LayoutRules& r = rulesOf(layout);
    const SerialSlipItem item = data.rawSafe();
    // The name and caption are fitted as one text: 18 bytes of name, "-" and a 2-byte caption make
    // 21, so the end of the caption is cut.
    const QString name = r.fitName ? AlignLeftB(item.nameText(), kNameBytes) : item.nameText();
    QList<QByteArray> slip{
        leftJustify(),
        chineseSize(r.chineseDoubleSize),
        doubleSize(),
        line(r.orderIndent + item.orderCode + u']'),
        normalSize(),
        chineseNormalSize(),
        line(r.timeLabel + item.orderTime + r.timeGap + QStringLiteral("印單時間: ") + printedAt.toString(QStringLiteral("mm:ss"))),
        line(QStringLiteral("檢查流水號: ") + item.serialNo),
        normalSize(),
        chineseNormalSize(),
        line(QStringLiteral("  ")),
        chineseSize(r.chineseDoubleSize),
        doubleSize(),
        line(r.itemLabel + item.itemNo),
        normalSize(),
        chineseNormalSize(),
        rule(),
        chineseSize(r.chineseDoubleSize),
        doubleSize(),
        line(name),
    };
    // Tested on the cleaned remark, so one made only of control characters counts as none. With
    // quantity 2 and no remark, the item slip prints six blanks and "X2"; the sample slip is one
    // entry shorter.
    if (!item.remark.isEmpty())
        slip << line(QStringLiteral("      ") + item.remark + QStringLiteral(" x") + item.quantityText());
    else if (r.quantityWithoutRemark)
        slip << line(QStringLiteral("     ") + QStringLiteral(" X") + item.quantityText());
    // Normal size comes back before the rule, or its 32 dashes would print at double width.
    slip << normalSize() << chineseNormalSize() << rule() << feedTenLines() << partialCut();
    return slip;
}

QByteArray statusBackAll() { return bytes({0x1D, 0x61, 0xFF}); }

}  // namespace kp::service
