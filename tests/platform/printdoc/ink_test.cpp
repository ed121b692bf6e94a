/*
 * Checks how font and text colour together decide the ink of a text run, and what the painter then
 * makes of each ink. Text is drawn through the print control, and the tests read back either the
 * recorded page elements or the pixels of a painted page. The control font is the special case:
 * its text takes up room but leaves only buzzer elements.
 */
#include "printdoc_fixture.h"

#include "platform/printdoc/pagepainter.h"

#include <QImage>

using namespace kp::printdoc;
using namespace kp::printdoc::test;

namespace {

class Inks : public PrintDocTest {};

TEST_F(Inks, DeviceFontsChooseTheirInkAndTextColour255PrintsRed) {
    struct Case {
        QString font;
        int colour;
        Ink ink;
    } cases[] = {
        {kFont8cpi, 0, Ink::Black},           {kFont8cpi, 255, Ink::Black},      {kFont8cpiRed, 0, Ink::Red},
        {kFont8cpiRed, 255, Ink::Red},        {"Arial", 255, Ink::Red},          {"Arial", 0, Ink::Black},
        {QStringLiteral("細明體"), 255, Ink::Red}, {"Arial", 16711680, Ink::Black}, {kFontControl, 255, Ink::None},
    };
    start();
    // A device font brings its own ink, so colour 255 leaves kFont8cpi black and colour 0 leaves
    // kFont8cpiRed red. For the other fonts 255 gives red, while 16711680, which has its bits in
    // the high byte, stays black.
    for (const Case& c : cases) {
        vsp.setFontName(c.font);
        vsp.setTextColor(c.colour);
        vsp.Text("x");
        EXPECT_EQ(all<TextRun>().back().ink, c.ink) << c.font.toStdString() << " colour " << c.colour;
    }
}

TEST_F(Inks, TheControlFontSoundsTheBuzzerForEveryCAndDrawsNothing) {
    start();
    vsp.setFontName(kFontControl);
    vsp.setFontSize(8);
    vsp.setCurrentX(100);
    vsp.Text("C");
    EXPECT_EQ(vsp.CurrentX(), 280) << "it takes its place on the line";
    // Each character is 180 wide and the line goes on from 280, so the two Cs land at 280 + 180 =
    // 460 and 460 + 2 x 180 = 820.
    vsp.Text("xCyC");
    EXPECT_EQ(dumpLines("buzzer"), QStringList({"buzzer 100,0", "buzzer 460,0", "buzzer 820,0"}));
    EXPECT_EQ(dumpLines("text").at(0), R"(text 100,0 180x192 "control" 8 none "C")");
    EXPECT_EQ(vsp.PageHeight(), 192) << "and it lengthens the receipt";
}

// The back ends draw from the same painter; a raster back end draws one ink
// at a time.
TEST_F(Inks, RedIsPaintedRedAndEachInkCanBePaintedAlone) {
    start();
    vsp.setFontSize(20);
    vsp.setFontName(kFont8cpiRed);
    vsp.Paragraph("RRRR");
    vsp.setFontName(kFont8cpi);
    vsp.Paragraph("BBBB");
    auto paint = [&](PaintOptions o) {
        QImage img(408, 100, QImage::Format_RGB32);  // one pixel = 10 twips
        img.fill(Qt::white);
        QPainter p(&img);
        p.scale(0.1, 0.1);
        paintPage(p, page(), o);
        p.end();
        int red = 0, black = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                // Red on white keeps its red channel high while green falls, so green below 80
                // measures coverage for both inks and the two counts can be compared.
                if (c.red() > 200 && c.green() < 80) ++red;
                if (c.red() < 80 && c.green() < 80) ++black;
            }
        return std::pair{red, black};
    };
    const auto [red, black] = paint({});
    EXPECT_GT(red, 50);
    EXPECT_GT(black, 50);
    EXPECT_EQ(paint({Ink::Black, false}).first, 0);
    const auto [redOnly, redAsBlack] = paint({Ink::Red, true});
    EXPECT_EQ(redOnly, 0);
    // The same glyphs painted in black should cover about as many pixels. A fifth is allowed for
    // differences at their edges.
    EXPECT_NEAR(redAsBlack, red, red / 5);
}

}  // namespace
