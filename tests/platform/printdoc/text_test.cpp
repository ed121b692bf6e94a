/*
 * Checks where Text, Paragraph and DrawLine put things on the page and where they leave the
 * current point. Text leaves its line open, so the next call goes on at CurrentX; Paragraph ends
 * the line and returns to the left margin below it. Margins, font, spacing, alignment and WrapText
 * are set before the call they are to steer. With the device font a byte is 180 twips wide and a
 * Chinese character counts as two, so positions can be worked out by hand; for proportional fonts
 * the tests compare results with each other or with limits.
 */
#include "printdoc_fixture.h"

#include "platform/core/error.h"

using namespace kp::printdoc;
using namespace kp::printdoc::test;

namespace {

class TextLayout : public PrintDocTest {};

TEST_F(TextLayout, TextAdvancesXAndKeepsYUnlessItHoldsALineEnd) {
    start();
    useDeviceFont();
    vsp.Text("ab");
    EXPECT_EQ(vsp.CurrentX(), 360);
    EXPECT_EQ(vsp.CurrentY(), 0);
    // A new margin does not move the open line: "出" goes on at 360, and only the part after the
    // line end starts at 100. That leaves X at 100 + 180 = 280.
    vsp.setMarginLeft(100);
    vsp.Text(QStringLiteral("出\r\nc"));
    EXPECT_EQ(vsp.CurrentX(), 280);
    EXPECT_EQ(vsp.CurrentY(), kLine);
    EXPECT_EQ(dumpLines("text"), QStringList({
                                     R"(text 0,0 360x240 "8 cpi" 10 black "ab")",
                                     R"(text 360,0 360x240 "8 cpi" 10 black "出")",
                                     R"(text 100,240 180x240 "8 cpi" 10 black "c")",
                                 }));
}

// At 20 points the face keeps its 180 twips a byte and only grows to 480 high, so "cd" follows at
// 100 + 360 = 460. The paragraph must end below the tallest run of the line; if it went by the
// height of "cd", Y would be 240 and "ef" would print across "ab".
TEST_F(TextLayout, ParagraphGoesOnFromAnOpenLineAndLeavesYBelowIt) {
    start();
    useDeviceFont();
    vsp.setMarginLeft(100);
    vsp.setCurrentX(100);
    vsp.setFontSize(20);  // a taller line: the paragraph's line is as high
    vsp.Text("ab");
    vsp.setFontSize(10);
    vsp.Paragraph("cd");
    EXPECT_EQ(vsp.CurrentX(), 100);
    EXPECT_EQ(vsp.CurrentY(), 480);
    vsp.Paragraph("ef");
    EXPECT_EQ(dumpLines("text"), QStringList({
                                     R"(text 100,0 360x480 "8 cpi" 20 black "ab")",
                                     R"(text 460,0 360x240 "8 cpi" 10 black "cd")",
                                     R"(text 100,480 360x240 "8 cpi" 10 black "ef")",
                                 }));
}

TEST_F(TextLayout, ParagraphWrapsChineseBetweenAnyTwoCharactersAtTheRightMargin) {
    start();
    useDeviceFont();
    vsp.setMarginRight(4086 - 1800);  // ten bytes to a line
    vsp.Text("abcd");
    // "abcd" leaves six of the ten bytes, room for three characters. The other nine split into
    // five and four.
    vsp.Paragraph(QStringLiteral("出菜單出菜單出菜單出菜單"));
    // Eleven bytes do not fit in ten, so the line breaks at the space, which ends up in neither
    // run.
    vsp.Paragraph(QStringLiteral("Hello world"));
    EXPECT_EQ(dumpLines("text"), QStringList({
                                     R"(text 0,0 720x240 "8 cpi" 10 black "abcd")",
                                     R"(text 720,0 1080x240 "8 cpi" 10 black "出菜單")",
                                     R"(text 0,240 1800x240 "8 cpi" 10 black "出菜單出菜")",
                                     R"(text 0,480 1440x240 "8 cpi" 10 black "單出菜單")",
                                     R"(text 0,720 900x240 "8 cpi" 10 black "Hello")",
                                     R"(text 0,960 900x240 "8 cpi" 10 black "world")",
                                 }));
    // Five lines of 240: three for the Chinese text, two for "Hello world".
    EXPECT_EQ(vsp.CurrentY(), 1200);
}

TEST_F(TextLayout, ParagraphInAProportionalFontWrapsWithinTheWidth) {
    start();
    vsp.setFontName("Arial");
    vsp.setFontSize(14);
    vsp.setMarginLeft(200);
    vsp.setMarginRight(1000);
    vsp.setCurrentX(200);
    const QString text = QStringLiteral("紅燒魚一份不要辣加白飯兩碗外帶餐具三副請快上菜謝謝");
    vsp.Paragraph(text);
    const auto runs = all<TextRun>();
    // The checks below read runs[1], so the test must stop here if nothing wrapped.
    ASSERT_GE(runs.size(), 2u);
    QString joined;
    for (const TextRun& r : runs) {
        EXPECT_EQ(r.x, 200);
        EXPECT_LE(r.x + r.width, 4086 - 1000) << r.text.toStdString();
        joined += r.text;
    }
    // Wrapping must neither lose nor repeat a character.
    EXPECT_EQ(joined, text);
    // A full-width character at 14 points is about 280 twips wide, so a first line with 300 or
    // more to spare was broken too early.
    EXPECT_GT(runs[0].width + 300, 4086 - 1000 - 200) << "a line breaks only when the next character does not fit";
    EXPECT_EQ(runs[1].y, runs[0].y + runs[0].height);
}

// Wrapping Text: the rest of the line first, then whole lines from the left
// margin; the line stays open after the last part. Off, the same text runs
// past the edge on one line.
TEST_F(TextLayout, WrappedTextGoesOnAtTheLeftMarginAndEndsNoLine) {
    start();
    useDeviceFont();
    vsp.setMarginLeft(100);
    // The right edge lies at 1900, which is 1800 from the left margin. After "abcd" three
    // characters fit, then five, and the ninth stands alone on the third line, leaving X at 100 +
    // 360 and Y at 480.
    vsp.setMarginRight(4086 - 1900);  // ten bytes to a line
    vsp.setCurrentX(100);
    vsp.setWrapText(true);
    vsp.Text("abcd");
    vsp.Text(QStringLiteral("出菜單出菜單出菜單"));
    EXPECT_EQ(vsp.CurrentX(), 100 + 360);
    EXPECT_EQ(vsp.CurrentY(), 2 * kLine);
    // Goes on behind the single character at 460, which shows that wrapping left the line open;
    // the explicit line end then starts "x" at the margin.
    vsp.Text(QStringLiteral("$80\r\nx"));
    EXPECT_EQ(dumpLines("text"), QStringList({
                                     R"(text 100,0 720x240 "8 cpi" 10 black "abcd")",
                                     R"(text 820,0 1080x240 "8 cpi" 10 black "出菜單")",
                                     R"(text 100,240 1800x240 "8 cpi" 10 black "出菜單出菜")",
                                     R"(text 100,480 360x240 "8 cpi" 10 black "單")",
                                     R"(text 460,480 540x240 "8 cpi" 10 black "$80")",
                                     R"(text 100,720 180x240 "8 cpi" 10 black "x")",
                                 }));

    vsp.EndDoc();
}

// Receipt paper is cut at its right edge: there Text wraps whatever
// WrapText says; a label page wraps only when asked to.
TEST_F(TextLayout, TextWrapsOnReceiptPaperEvenWhenNotAskedTo) {
    const QString text = QStringLiteral("出菜單出菜單出菜單出菜單");  // 4320 twips
    start(QStringLiteral("K1"));
    useDeviceFont();
    vsp.setWrapText(false);
    // From 1000 there are 3086 twips left on the 4086 wide paper: eight characters take 2880, a
    // ninth would need 3240. The remaining four start again at 0.
    vsp.setCurrentX(1000);
    vsp.Text(text);
    EXPECT_EQ(dumpLines("text"), QStringList({
                                     R"(text 1000,0 2880x240 "8 cpi" 10 black "出菜單出菜單出菜")",
                                     R"(text 0,240 1440x240 "8 cpi" 10 black "單出菜單")",
                                 }));
    vsp.EndDoc();

    start(QStringLiteral("L1"));
    useDeviceFont();
    vsp.setWrapText(false);
    vsp.Text(text);
    // The second start() begins a new document, so the dump holds the label's single line and
    // nothing of the receipt.
    EXPECT_EQ(dumpLines("text"), QStringList({R"(text 0,0 4320x240 "8 cpi" 10 black "出菜單出菜單出菜單出菜單")"}));
}

// A right margin of 86 leaves 4000 twips, so "ab" is centred at (4000 - 360) / 2 = 1820. The other
// values print at the left, yet the property still reads back as it was set.
TEST_F(TextLayout, OnlyTextAlignOneCentres) {
    struct Case {
        int align;
        int x;
    } cases[] = {{0, 0}, {6, 0}, {1, (4000 - 360) / 2}, {2, 0}, {7, 0}};
    for (const Case& c : cases) {
        vsp.KillDoc();
        start();
        useDeviceFont();
        vsp.setMarginRight(86);
        vsp.setTextAlign(c.align);
        vsp.Paragraph("ab");
        EXPECT_EQ(all<TextRun>().at(0).x, c.x) << "TextAlign " << c.align;
        EXPECT_EQ(vsp.TextAlign(), c.align);
    }
}

// A blank paragraph takes up the height of a line without leaving a run in the document.
TEST_F(TextLayout, EmptyParagraphAdvancesOneLine) {
    start();
    useDeviceFont();
    vsp.Paragraph("");
    EXPECT_EQ(vsp.CurrentY(), kLine);
    EXPECT_TRUE(all<TextRun>().empty());
}

TEST_F(TextLayout, MovesUpAndDownAreTakenAsTheyAre) {
    start();
    useDeviceFont();
    vsp.Text("a\r\n");
    // Y is 240 after the line end, so this gives -60. The position is kept, not clamped to the top
    // of the page.
    vsp.setCurrentY(vsp.CurrentY() - 300);
    vsp.Text("b");
    vsp.setCurrentY(5000);
    vsp.setCurrentX(3000);
    vsp.Text("c");
    const auto runs = all<TextRun>();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1].y, -60);
    EXPECT_EQ(runs[2].x, 3000);
    EXPECT_EQ(runs[2].y, 5000);
    // The page reaches down to the end of the lowest line.
    EXPECT_EQ(vsp.PageHeight(), 5000 + kLine);
}

// Height is size times 24 twips times spacing over 100: 8 points at 110% come to 211.2, kept as
// 211. A spacing of 0 counts as 100%, or lines would print on top of each other.
TEST_F(TextLayout, DeviceFontLinesTakeTheirHeightFromSizeAndSpacing) {
    struct Case {
        double size;
        double spacing;
        int height;
    } cases[] = {{8, 100, 192}, {8, 110, 211}, {12, 100, 288}, {10, 150, 360}, {10, 0, 240}};
    for (const Case& c : cases) {
        vsp.KillDoc();
        start();
        vsp.setFontName(kFont8cpiRed);
        vsp.setFontSize(c.size);
        vsp.setLineSpacing(c.spacing);
        // One line end from the top of the page, so CurrentY is the line height itself.
        vsp.Text(" \r\n");
        EXPECT_EQ(vsp.CurrentY(), c.height) << c.size << " pt at " << c.spacing << "%";
    }
}

TEST_F(TextLayout, ProportionalLinesGrowWithLineSpacing) {
    start();
    vsp.setFontName(QStringLiteral("細明體"));
    vsp.setFontSize(12);
    vsp.Paragraph("x");
    const int single = vsp.CurrentY();
    vsp.setLineSpacing(150);
    vsp.Paragraph("x");
    // The first paragraph gives the font's own line height as the measure; the second must add one
    // and a half times that, within 1 twip of rounding.
    EXPECT_NEAR(vsp.CurrentY() - single, single * 1.5, 1);
}

// The current point is set away from the line's end, so a DrawLine that moved it to 3680 would
// show.
TEST_F(TextLayout, DrawLineLeavesTheCurrentPoint) {
    start();
    vsp.setCurrentX(50);
    vsp.setCurrentY(700);
    vsp.DrawLine(0, 700, 3680, 700);
    EXPECT_EQ(vsp.CurrentX(), 50);
    EXPECT_EQ(vsp.CurrentY(), 700);
    EXPECT_EQ(dumpLines("line"), QStringList({"line 0,700 3680,700"}));
}

TEST_F(TextLayout, DrawingWithoutAnOpenDocumentRaises) {
    // Choosing a device does not open a document; without start() each call below must throw
    // instead of drawing nowhere.
    vsp.setDevice("K1");
    EXPECT_THROW(vsp.Text("a"), kp::Error);
    EXPECT_THROW(vsp.Paragraph("a"), kp::Error);
    EXPECT_THROW(vsp.AddTable("<900", "", "a;"), kp::Error);
    EXPECT_THROW(vsp.DrawLine(0, 0, 1, 1), kp::Error);
    EXPECT_THROW(vsp.NewPage(), kp::Error);
    EXPECT_THROW(vsp.EndDoc(), kp::Error);
}

}  // namespace
