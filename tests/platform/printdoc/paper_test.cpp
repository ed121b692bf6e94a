// Aligned text, automatic page breaks on paper pages, the end-of-document
// event with its overlays, pictures, printing a kept document again and the
// preview of a snapshot.

#include "printdoc_fixture.h"

#include "platform/core/error.h"
#include "platform/printdoc/dotplane.h"
#include "platform/printdoc/previewwidget.h"
#include "support/tools.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

using namespace kp::printdoc;
using namespace kp::printdoc::test;

namespace {

// Adds a paper printer, A1, small enough for a handful of lines to cross its bottom margin, along
// with helpers that read back where lines fell and how many pages a job has.
class PaperPages : public PrintDocTest {
protected:
    PaperPages() {
        // A small paper page: 6 lines of 240 fit between the margins.
        QDir().mkpath(env.path(QStringLiteral("printers/A1")));
        kp::test::writeBytes(env.path(QStringLiteral("printers/A1/profile")), "kind=paper\nwidth=4000\nheight=2000\n");
        vsp.setMarginTop(200);
        // The bottom limit is 2000 - 300 = 1700. Six lines from 200 end at 200 + 6 x 240 = 1640,
        // and a seventh would end at 1880, so it goes to the next page.
        vsp.setMarginBottom(300);
    }
    // The y of every text line, page by page ("p1:200 p1:440 ...").
    QStringList lineTops() const {
        // Text runs and table cells are listed alike, which lets one expected list serve
        // paragraphs, text lines and tables. Pages are numbered from 1 in the result, though the
        // document's vector starts at 0.
        QStringList out;
        for (std::size_t p = 0; p < vsp.document()->pages.size(); ++p)
            for (const Element& e : page(p).elements) {
                if (const auto* t = std::get_if<TextRun>(&e)) out << QStringLiteral("p%1:%2").arg(p + 1).arg(t->y);
                if (const auto* c = std::get_if<TableCell>(&e)) out << QStringLiteral("p%1:%2").arg(p + 1).arg(c->y);
            }
        return out;
    }
    int pdfPages(const QString& printer) const {
        // Looks at the last job file of the printer, so at least one job must have gone out before
        // the call.
        const QString file = env.path(QStringLiteral("printers/%1/%2").arg(printer, jobFiles(printer).constLast()));
        const QString info = kp::test::runTool(QStringLiteral("pdfinfo"), {file});
        for (const QString& line : info.split(u'\n'))
            if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
        // No "Pages:" line was found. -1 cannot equal an expected count, so the calling check
        // fails.
        return -1;
    }
};

// Centred text starts at 100 + (3900 - 360) / 2 = 1870 and right-aligned text at 4000 - 360 =
// 3640, whatever the current x. Alignments 0 and 2 both keep x at 500, which the loop uses as the
// mark of a line that is not moved.
TEST_F(PaperPages, CentredAndRightTextSitsBetweenTheMarginsAtItsYWhateverX) {
    struct Case {
        int align;
        int x;
    };
    // Width 4086, margins 100 and 86: the line runs from 100 to 4000; "ab" is 360 wide.
    for (const Case& c : {Case{1, 1870}, Case{Attributes::kAlignRight, 3640}, Case{0, 500}, Case{2, 500}}) {
        start();
        useDeviceFont();
        vsp.setMarginLeft(100);
        vsp.setMarginRight(86);
        vsp.setTextAlign(c.align);
        vsp.setCurrentY(700);
        vsp.setCurrentX(500);
        vsp.Text("ab");
        EXPECT_EQ(vsp.CurrentY(), 700) << "the line stays open";
        EXPECT_EQ(vsp.CurrentX(), c.x + 360);
        // The first line break closes the open line and the second closes the new one, so y moves
        // on by two lines. The unaligned second line starts at the left margin, not at 500.
        vsp.Text("\r\nab\r\n");
        EXPECT_EQ(vsp.CurrentY(), 700 + 2 * kLine);
        const auto runs = all<TextRun>();
        ASSERT_EQ(runs.size(), 2U);
        EXPECT_EQ(runs[0].x, c.x) << "align " << c.align;
        EXPECT_EQ(runs[1].x, c.x == 500 ? 100 : c.x) << "align " << c.align;
        EXPECT_EQ(runs[1].y, 700 + kLine);
        // Drops the document without printing it, so that the next case starts on a fresh one.
        vsp.KillDoc();
    }
}

TEST_F(PaperPages, ParagraphAlignsRightAtTheRightMargin) {
    start();
    useDeviceFont();
    vsp.setMarginRight(86);
    vsp.setTextAlign(Attributes::kAlignRight);
    vsp.Paragraph("ab");
    EXPECT_EQ(all<TextRun>().at(0).x, 4000 - 360);
}

// Three ways of writing eight lines must break at the same place: six on the first page, from 200
// to 1400, and two on the second.
TEST_F(PaperPages, ParagraphLinesTextLinesAndTableRowsPassingTheBottomGoOnANewPage) {
    const QStringList expected = {"p1:200", "p1:440", "p1:680", "p1:920", "p1:1160", "p1:1400", "p2:200", "p2:440"};
    start(QStringLiteral("A1"));
    useDeviceFont();
    vsp.Paragraph(QStringLiteral("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8"));
    EXPECT_EQ(lineTops(), expected);
    vsp.KillDoc();

    start(QStringLiteral("A1"));
    useDeviceFont();
    for (int i = 1; i <= 8; ++i) vsp.Text(QString::number(i) + QStringLiteral("\r\n"));
    EXPECT_EQ(lineTops(), expected);
    vsp.KillDoc();

    start(QStringLiteral("A1"));
    useDeviceFont();
    vsp.setTableBorder(7);
    vsp.AddTable(">1000", "", "1;2;3;4;5;6;7;8;");
    EXPECT_EQ(lineTops(), expected);
    // Each page's part of the table has its own box.
    EXPECT_EQ(all<Rule>(0).at(0).y1, 200);
    // The box closes under the last row of its page: 200 + 6 x 240 = 1640 on the first and 200 + 2
    // x 240 = 680 on the second.
    EXPECT_EQ(all<Rule>(0).at(1).y1, 1640);
    EXPECT_EQ(all<Rule>(1).at(0).y1, 200);
    EXPECT_EQ(all<Rule>(1).at(1).y1, 680);
}

TEST_F(PaperPages, AnOpenLineAndReceiptsAndLabelsNeverBreak) {
    start(QStringLiteral("A1"));
    useDeviceFont();
    // 1900 is already past the limit of 1700, but the text has no line end, and an open line does
    // not start a new page.
    vsp.setCurrentY(1900);
    vsp.Text("open");
    EXPECT_EQ(vsp.PageCount(), 1);
    vsp.KillDoc();
    for (const QString& printer : {QStringLiteral("K1"), QStringLiteral("L1")}) {
        start(printer);
        useDeviceFont();
        // Forty lines of 240 make 9600 twips, far more than would fit on the small paper page.
        for (int i = 0; i < 40; ++i) vsp.Paragraph(QString::number(i));
        EXPECT_EQ(vsp.PageCount(), 1) << printer.toStdString();
        vsp.KillDoc();
    }
}

TEST_F(PaperPages, PaperPagesTurnAReceiptPrinterIntoA4AndBreakThere) {
    // Set before the document starts, because the first page already has to take the A4 size,
    // 11906 x 16838 twips.
    vsp.setPaperPages(true);
    start(QStringLiteral("K1"));  // a raw receipt queue
    EXPECT_EQ(page().width, 11906);
    EXPECT_EQ(page().height, 16838);
    vsp.EndDoc();
    EXPECT_TRUE(jobFiles().constLast().endsWith(QStringLiteral(".pdf")));
}

TEST_F(PaperPages, EndDocEventDrawsOverlaysOnEveryPageOnceBeforeTheJobGoesOut) {
    int raised = 0;
    // The handler runs inside EndDoc, when the page count is final but nothing has been submitted.
    // Overlays are opened by page number from 1, and each one is closed before the next.
    vsp.setEndDocHandler([&] {
        ++raised;
        EXPECT_TRUE(jobFiles(QStringLiteral("A1")).isEmpty()) << "the job is not out yet";
        for (int p = 1; p <= vsp.PageCount(); ++p) {
            vsp.StartOverlay(p);
            vsp.setCurrentY(1900);  // below the bottom margin: an overlay never breaks
            vsp.Text(QStringLiteral("page %1\r\n").arg(p));
            vsp.EndOverlay();
        }
    });
    start(QStringLiteral("A1"));
    useDeviceFont();
    vsp.Paragraph(QStringLiteral("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7"));
    vsp.EndDoc();
    EXPECT_EQ(raised, 1);
    ASSERT_EQ(vsp.PageCount(), 2);
    EXPECT_EQ(all<TextRun>(0).back().text, QStringLiteral("page 1"));
    EXPECT_EQ(all<TextRun>(1).back().text, QStringLiteral("page 2"));
    EXPECT_EQ(all<TextRun>(1).back().y, 1900);
    EXPECT_EQ(pdfPages(QStringLiteral("A1")), 2);
}

// The second StartOverlay throws while the first overlay is still open. EndDoc must pass the error
// on and still leave the control closed, with no job sent.
TEST_F(PaperPages, AFailingEndDocHandlerClosesTheDocumentAndSubmitsNothing) {
    vsp.setEndDocHandler([&] {
        vsp.StartOverlay(1);
        vsp.StartOverlay(5);  // no such page
    });
    start(QStringLiteral("A1"));
    vsp.Text("x");
    EXPECT_THROW(vsp.EndDoc(), kp::Error);
    EXPECT_FALSE(vsp.IsDocOpen());
    EXPECT_TRUE(jobFiles(QStringLiteral("A1")).isEmpty());
}

TEST_F(PaperPages, APictureFillsItsRectangleInEveryBackEnd) {
    QImage black(10, 10, QImage::Format_RGB32);
    black.fill(Qt::black);
    vsp.setPreview(true);
    start();
    // The two corners are (1440,0) and (0,720). They are recorded as the upper left corner 0,0
    // with a positive width and height.
    vsp.DrawPicture(black, 1440, 0, 0, 720);  // corners in any order
    EXPECT_EQ(vsp.CurrentX(), 0) << "the current point does not move";
    EXPECT_EQ(dumpLines("picture"), QStringList{"picture 0,0 1440x720 image 10x10"});
    vsp.EndDoc();
    // Raster at 203 dpi: the picture covers 203 x 101 dots.
    const PagePlanes planes = rasterisePage(page(), vsp.document()->profile);
    // 1440 twips are 203 dots, so column 100 lies inside the picture and column 300 to the right
    // of it.
    EXPECT_TRUE(planes.black.dot(100, 50));
    EXPECT_FALSE(planes.black.dot(300, 50));

    vsp.setPreview(false);
    start(QStringLiteral("A1"));
    vsp.DrawPicture(black, 1440, 0, 0, 720);
    vsp.EndDoc();
    const QString file = env.path(QStringLiteral("printers/A1/") + jobFiles(QStringLiteral("A1")).constLast());
    const QString images = kp::test::runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file});
    EXPECT_EQ(images.split(u'\n', Qt::SkipEmptyParts).size(), 3) << "a heading, a rule and one image: " << images.toStdString();
}

// Fourteen lines at six a page make three pages. A range includes both ends, a last page past the
// end is cut to the last one there is, and a range that runs backwards throws.
TEST_F(PaperPages, PrintDocPrintsTheKeptDocumentAgainOnTheCurrentDevice) {
    int raised = 0;
    vsp.setEndDocHandler([&] { ++raised; });
    vsp.setPreview(true);
    EXPECT_THROW(vsp.PrintDoc(), kp::Error) << "nothing to print yet";
    start(QStringLiteral("A1"));
    useDeviceFont();
    for (int i = 0; i < 14; ++i) vsp.Paragraph(QString::number(i));
    vsp.EndDoc();
    ASSERT_EQ(vsp.PageCount(), 3);
    EXPECT_TRUE(jobFiles(QStringLiteral("A1")).isEmpty()) << "a preview is kept";

    vsp.PrintDoc();
    EXPECT_EQ(pdfPages(QStringLiteral("A1")), 3);
    vsp.PrintDoc(2, 2);
    EXPECT_EQ(pdfPages(QStringLiteral("A1")), 1);
    vsp.PrintDoc(2, 99);
    EXPECT_EQ(pdfPages(QStringLiteral("A1")), 2);
    EXPECT_THROW(vsp.PrintDoc(3, 2), kp::Error);

    // Another printer, even a receipt printer, gets the pages as laid out.
    vsp.setDevice(QStringLiteral("K1"));
    vsp.PrintDoc();
    EXPECT_TRUE(jobFiles().constLast().endsWith(QStringLiteral(".pdf")));
    EXPECT_EQ(pdfPages(QStringLiteral("K1")), 3);
    // Printing again does not raise the end-of-document event, so overlays are not drawn a second
    // time.
    EXPECT_EQ(raised, 1);
}

TEST_F(PaperPages, PreviewShowsASnapshotPageByPageAtAZoomOrWhole) {
    vsp.setPreview(true);
    start(QStringLiteral("A1"));
    useDeviceFont();
    for (int i = 0; i < 14; ++i) vsp.Paragraph(QString::number(i));
    vsp.EndDoc();

    PreviewWidget preview;
    preview.resize(400, 300);
    preview.setDocument(vsp.snapshot());
    EXPECT_EQ(preview.page(), 1);
    // Page numbers outside 1 to 3 are brought to the nearest valid page rather than refused.
    preview.setPage(9);
    EXPECT_EQ(preview.page(), 3);
    preview.setPage(0);
    EXPECT_EQ(preview.page(), 1);

    preview.setZoom(50);
    const double pixelsPerTwip = preview.logicalDpiX() / 1440.0;
    // At 50 percent the page is half its size at the screen's density, 1440 twips to the inch,
    // with fractions of a pixel cut off.
    EXPECT_EQ(preview.pageSize(), QSize(int(4000 * pixelsPerTwip / 2), int(2000 * pixelsPerTwip / 2)));
    preview.setWholePage(true);
    const QSize room = preview.viewport()->size();
    EXPECT_LE(preview.pageSize().width(), room.width());
    EXPECT_LE(preview.pageSize().height(), room.height());
    // The page is twice as wide as it is high and the view is less wide than that, so width is the
    // side that limits the scale.
    EXPECT_GE(preview.pageSize().width(), room.width() - 20) << "the page fills the view's width";

    // The control starts the next document; the preview keeps its pages.
    start(QStringLiteral("A1"));
    EXPECT_EQ(preview.pageCount(), 3);

    QSignalSpy clicks(&preview, &PreviewWidget::clicked);
    QTest::mouseClick(preview.widget(), Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
}

}  // namespace
