// A cell's text as a workbook stores it, and cell references.

#include "foundation/workbook/workbookcelltext.h"
#include "foundation/workbook/xlsxcellref.h"

#include <gtest/gtest.h>

namespace kp {
namespace {

TEST(WorkbookCellText, EscapesWhatReadersWouldDecodeOrXmlCannotHold) {
    // Each pair is the input and the text stored for it. Readers turn _xHHHH_ back into one
    // character, so text that already looks like that gets its first underscore written as
    // _x005F_: "_x0041_" is stored as "_x005F_x0041_" and reads back unchanged. Tab and line feed
    // stay plain, a carriage return does not. In "__x00ab_x" the sequence starts at the second
    // underscore, so the first one stays.
    const std::pair<QString, QString> cases[] = {
        {"a\tb\nc", "a\tb\nc"},
        {"1\r\n2", "1_x000D_\n2"},
        {QStringLiteral("\u000B\u001F"), "_x000B__x001F_"},
        {QString(QChar(0)) + u'z', "_x0000_z"},
        {"_x0041_", "_x005F_x0041_"},
        {"__x00ab_x", "__x005F_x00ab_x"},
        // The four digits followed by anything but "_" are escaped too: the
        // next character's own escape would close the sequence.
        {QStringLiteral("_x00AB\u0001"), "_x005F_x00AB_x0001_"},
        {"a_x0041\r\nb", "a_x005F_x0041_x000D_\nb"},
        {"_x00AB", "_x005F_x00AB"},
        {"_x004_ _X0041_ _x00G1_", "_x004_ _X0041_ _x00G1_"},
        {"中文 _", "中文 _"},
        {QStringLiteral("a\uFFFEb\uFFFF"), "a_xFFFE_b_xFFFF_"},
        // Half a surrogate pair, wherever it stands; a whole pair stays.
        {QString(QChar(0xD83D)) + u'x', "_xD83D_x"},
        {u'y' + QString(QChar(0xD83D)), "y_xD83D_"},
        {QString(QChar(0xDE00)) + QChar(0xD83D), "_xDE00__xD83D_"},
        {QStringLiteral("\U0001F600"), QStringLiteral("\U0001F600")},
    };
    for (const auto& [in, stored] : cases) {
        SCOPED_TRACE(in.toStdString());
        const auto cell = workbookCellText(in);
        EXPECT_EQ(cell.text, stored);
        EXPECT_FALSE(cell.cut);
    }
}

TEST(WorkbookCellText, CutsWhatTheReaderGetsAtTheCellLimitOutsideASurrogatePair) {
    const QString smile = QStringLiteral("\U0001F600");
    // The limit counts UTF-16 units as the reader gets them. With 32766 letters and a pair the
    // text has 32768 units; a cut at 32767 would leave half the pair, so 32766 remain. With 32765
    // letters the pair ends exactly at 32767 and only the "b" goes.
    const struct {
        const char* name;
        QString in;
        bool cut;
        qsizetype length;  // of the text written
    } cases[] = {
        {"at the limit", QString(32767, u'a'), false, 32767},
        {"one past", QString(32768, u'a'), true, 32767},
        {"pair across the limit", QString(32766, u'a') + smile, true, 32766},
        {"pair at the limit", QString(32765, u'a') + smile + u'b', true, 32767},
        // Escapes lengthen the text written, not what the reader gets.
        {"escaped controls", QString(32767, QChar(0x0B)), false, 32767 * 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto cell = workbookCellText(c.in);
        EXPECT_EQ(cell.cut, c.cut);
        EXPECT_EQ(cell.text.size(), c.length);
    }
}

TEST(CellReference, ColumnsInBase26LettersAndRangesWithinASheet) {
    // There is no digit for zero, so Z is 26 and AA is 1*26+1 = 27. The last column XFD is 24*676
    // + 6*26 + 4 = 16384.
    const std::pair<int, const char*> columns[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"}};
    for (const auto& [n, letters] : columns) {
        EXPECT_EQ(xlsx::columnLetters(n), QLatin1String(letters));
        EXPECT_EQ(xlsx::columnNumber(QString::fromLatin1(letters)), n);
    }
    // XFE would be 16385, past the last column, and 0 is the answer for that.
    EXPECT_EQ(xlsx::columnNumber(u"XFE"), 0);

    // Corners given in the wrong order are sorted, and a single cell is written back without a
    // colon.
    const std::pair<const char*, const char*> ranges[] = {{"A1", "A1"}, {"B2:C10", "B2:C10"}, {"C10:B2", "B2:C10"}, {"A1:XFD1048576", "A1:XFD1048576"}};
    for (const auto& [in, out] : ranges) {
        const auto r = xlsx::parseRange(QString::fromLatin1(in));
        ASSERT_TRUE(r) << in;
        EXPECT_EQ(xlsx::rangeRef(*r), QLatin1String(out));
    }
    for (const char* bad : {"", "A", "1", "A0", "A01", "a1", "XFE1", "A1048577", "$A$1", "A1:", "A1:B"}) EXPECT_FALSE(xlsx::parseRange(QString::fromLatin1(bad))) << bad;
    // The union is the smallest rectangle round both ranges, so it also takes in cells that belong
    // to neither, such as B5.
    EXPECT_EQ(xlsx::rangeRef(xlsx::united(*xlsx::parseRange(u"B2:C3"), *xlsx::parseRange(u"A5"))), QStringLiteral("A2:C5"));
}

}  // namespace
}  // namespace kp
