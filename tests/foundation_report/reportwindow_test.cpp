/*
 * Checks the report window from the laid-out document to the printed job: headings and footings,
 * logo, paging, printing, the printer pick, resets and plain text. Where a test needs a document,
 * report() draws a table and mirrors its rows into the grid; 140 rows fill three pages. Tests then
 * click buttons by object name and read back either the document's elements or the PDF in the
 * printer's folder. The window is created by the first w() and kept in form, so a test that wants
 * a new one resets form first. The display is off unless a test turns it on, which decides whether
 * the printer pick can open.
 */
#include "reportworld.h"

#include "foundation/windows/picklistdialog.h"
#include "foundation/windows/pagestamp.h"
#include "foundation_ui/modaldriver.h"
#include "platform/printdoc/previewwidget.h"
#include "platform/ui/flexgrid.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace kp::printdoc;

namespace kp::test {
namespace {

class ReportWindowTest : public ReportWorld {
protected:
    template <class B = QPushButton>
    void press(const char* name) {
        // The lookup needs the right class as well as the name: the paging buttons are
        // QToolButton, the others QPushButton. A failed ASSERT leaves only this helper, and the
        // calling test goes on.
        auto* b = w().findChild<B*>(QLatin1String(name));
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }
    // Returns copies in the order they were drawn; a page that does not exist makes at() throw.
    std::vector<TextRun> texts(std::size_t page) const {
        std::vector<TextRun> out;
        for (const Element& e : form->vsp().document()->pages.at(page).elements)
            if (const auto* t = std::get_if<TextRun>(&e)) out.push_back(*t);
        return out;
    }
    const TextRun* find(std::size_t page, const QString& text, int y) const {
        // The returned pointer points into this list, which the next find() refills. Finish with
        // one result before asking for another. The exact y is needed because the shop's name
        // stands in both the heading and the footing.
        static std::vector<TextRun> kept;
        kept = texts(page);
        for (const TextRun& t : kept)
            if (t.text == text && t.y == y) return &t;
        return nullptr;
    }
};

TEST_F(ReportWindowTest, ThreePagesEachCarryTheHeadingAndTheFootingWithTheirPageNumber) {
    report(140);
    ReportWindow& f = w();
    ASSERT_EQ(f.PageCount(), 3);
    const Page& first = f.vsp().document()->pages.at(0);
    EXPECT_EQ(first.width, 11906) << "A4";
    EXPECT_EQ(first.height, 16838);
    // Positions are in twips, 1440 to the inch, so the text area runs from 1440 to 10466 and its
    // centre is 5953.
    const int left = 1440, right = 11906 - 1440;  // an inch at each side
    const int footing = 16838 - 1000 + 150;
    for (std::size_t p = 0; p < 3; ++p) {
        const TextRun* shop = find(p, QStringLiteral("好味餐廳"), 400);
        ASSERT_NE(shop, nullptr) << "page " << p + 1;
        // Centred text may be off by one twip through whole-number division; text at the right
        // edge has to meet it exactly.
        EXPECT_NEAR(shop->x + shop->width / 2, (left + right) / 2, 1);
        EXPECT_EQ(shop->font.size, 12);
        const TextRun* title = find(p, QStringLiteral("月營業報表"), 700);
        ASSERT_NE(title, nullptr);
        EXPECT_TRUE(title->font.bold);
        EXPECT_EQ(title->font.size, 15);
        EXPECT_NEAR(title->x + title->width / 2, (left + right) / 2, 1);
        const TextRun* time = find(p, QStringLiteral("列印時間: 2026/12/17 09:05:07"), 900);
        ASSERT_NE(time, nullptr);
        EXPECT_EQ(time->x + time->width, right);
        const TextRun* prog = find(p, QStringLiteral("程式編號:RPT01"), footing);
        ASSERT_NE(prog, nullptr);
        EXPECT_EQ(prog->x, left);
        EXPECT_EQ(prog->font.size, 8);
        ASSERT_NE(find(p, QStringLiteral("好味餐廳"), footing), nullptr);
        // The page index starts at 0 and the printed number at 1. The total is on the first page
        // too, so it has to be known by the time the stamps are made.
        const TextRun* number = find(p, QStringLiteral("頁次:%1/3").arg(p + 1), footing);
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->x + number->width, right);
        EXPECT_EQ(std::count_if(first.elements.begin(), first.elements.end(), [](const Element& e) { return std::holds_alternative<Picture>(e); }), 0)
            << "no logo file";
    }
    // The table went on at the top margin of each next page.
    EXPECT_EQ(std::get<TableCell>(f.vsp().document()->pages.at(1).elements.front()).y, 1200);
}

TEST_F(ReportWindowTest, TheLogoIsStampedAtItsOwnSizeOnlyWhenItsFileReadsAsAnImage) {
    QImage logo(96, 48, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    // No horizontal resolution is set. The expected size is 15 twips a pixel: 96 by 48 pixels
    // become 1440 by 720.
    logo.setDotsPerMeterX(0);
    ASSERT_TRUE(logo.save(env.path(QStringLiteral("drive_c/logo.png"))));
    // The path is given in Windows form; the file saved above lies in the folder that stands for
    // drive C.
    LogoFile = QStringLiteral("C:\\logo.png");
    report(3);
    const QString dump = dumpDocument(*w().vsp().document());
    EXPECT_TRUE(dump.contains(QStringLiteral("picture 800,500 1440x720 image 96x48"))) << dump.toStdString();
    EXPECT_EQ(logoTwips(logo), QSize(1440, 720));

    // The second half needs a new window and a file that exists but does not read as an image. The
    // report must still be drawn, just without a picture.
    form.reset();
    writeBytes(env.path(QStringLiteral("drive_c/logo.png")), "not an image");
    report(3);
    EXPECT_FALSE(dumpDocument(*w().vsp().document()).contains(QStringLiteral("picture")));
}

TEST_F(ReportWindowTest, PagingButtonsStopAtBothEnds) {
    report(140);
    w().show();
    EXPECT_EQ(w().PreviewPage(), 1);
    // Already on the first page, so this click must change nothing; the same goes for the second
    // cmdNext after cmdLast.
    press<QToolButton>("cmdPrevious");
    EXPECT_EQ(w().PreviewPage(), 1);
    press<QToolButton>("cmdNext");
    EXPECT_EQ(w().PreviewPage(), 2);
    press<QToolButton>("cmdLast");
    EXPECT_EQ(w().PreviewPage(), 3);
    press<QToolButton>("cmdNext");
    EXPECT_EQ(w().PreviewPage(), 3);
    press<QToolButton>("cmdFirst");
    EXPECT_EQ(w().PreviewPage(), 1);
    // A click on the preview toggles between the whole page and the zoom.
    EXPECT_EQ(w().ZoomMode(), 3);
    QTest::mouseClick(w().preview().widget(), Qt::LeftButton);
    // Mode 3 goes with the whole page and mode 0 with the zoomed view.
    EXPECT_EQ(w().ZoomMode(), 0);
    EXPECT_FALSE(w().preview().wholePage());
    QTest::mouseClick(w().preview().widget(), Qt::LeftButton);
    EXPECT_EQ(w().ZoomMode(), 3);
}

TEST_F(ReportWindowTest, PrintAndPrintPageLandOnThePrinterWithOneStampEach) {
    report(140);
    press("cmdPrint");
    ASSERT_EQ(jobFiles(QStringLiteral("A4")).size(), 1U);
    EXPECT_EQ(pdfPages(lastJob(QStringLiteral("A4"))), 3);
    // The two options limit the text to page 2, and the final dash sends it to standard output. A
    // count of exactly one shows that printing did not add a second stamp to the one already on
    // the page.
    const QString page2 = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"), QStringLiteral("2"), lastJob(QStringLiteral("A4")), QStringLiteral("-")});
    EXPECT_EQ(page2.count(QStringLiteral("頁次")), 1) << page2.toStdString();
    EXPECT_TRUE(page2.contains(QStringLiteral("頁次:2/3")));

    // The preview still stands on page 1 after printing, so one step leads to page 2. The
    // single-page job keeps that page's own number, 2/3, and is not renumbered as 1/1.
    press<QToolButton>("cmdNext");
    press("cmdPrintPage");
    ASSERT_EQ(jobFiles(QStringLiteral("A4")).size(), 2U);
    EXPECT_EQ(pdfPages(lastJob(QStringLiteral("A4"))), 1);
    const QString only = runTool(QStringLiteral("pdftotext"), {lastJob(QStringLiteral("A4")), QStringLiteral("-")});
    EXPECT_TRUE(only.contains(QStringLiteral("頁次:2/3")));
    EXPECT_EQ(only.count(QStringLiteral("頁次")), 1);
    EXPECT_TRUE(env.notifier.boxes.empty());
}

TEST_F(ReportWindowTest, AFailedPrintIsReportedAndTheButtonComesBack) {
    report(3);
    // Without its folder the printer cannot take the job, so the click runs into the error path.
    // The button must be enabled again there too, or the user could not retry.
    QDir(env.path(QStringLiteral("printers/A4"))).removeRecursively();
    press("cmdPrint");
    ASSERT_EQ(env.notifier.boxes.size(), 1U);
    EXPECT_TRUE(env.notifier.boxes[0].prompt.contains(QStringLiteral("cmdPrint_Click")));
    EXPECT_TRUE(w().findChild<QPushButton*>(QStringLiteral("cmdPrint"))->isEnabled());
}

TEST_F(ReportWindowTest, ThePrinterPickIsOfferedOnlyForADocumentAndACancelPrintsNothing) {
    // The display is switched on so that the early return below can only be due to the lack of a
    // document.
    ui::setDisplayAvailableForTesting(true);
    press("cmdSetupPrinter");  // no document yet: returns at once
    EXPECT_FALSE(pickListDialog().window() && pickListDialog().window()->isVisible());
    report(3);
    bool opened = false;
    {
        // The driver must be in place before the click, because press() does not return until the
        // dialog closes. It finds the window and sends Escape.
        ModalDriver driver([] { return pickListDialog().window(); }, [&](QWidget* win) {
            opened = true;
            QTest::keyClick(keyTarget(win), Qt::Key_Escape);
        });
        press("cmdSetupPrinter");
    }
    // Without this the test would also pass if the dialog had not appeared, since no job is
    // printed either way.
    EXPECT_TRUE(opened);
    EXPECT_TRUE(jobFiles(QStringLiteral("A4")).isEmpty());
    EXPECT_TRUE(jobFiles(QStringLiteral("P3")).isEmpty());
}

TEST_F(ReportWindowTest, WithoutADisplayThePrinterPickCountsAsCancelled) {
    report(3);
    press("cmdSetupPrinter");
    EXPECT_TRUE(jobFiles(QStringLiteral("A4")).isEmpty());
    EXPECT_FALSE(pickListDialog().window() && pickListDialog().window()->isVisible());
}

TEST_F(ReportWindowTest, ResetPageShowsTheExportButtonsOnlyWithAColumnCount) {
    // A child widget does not count as visible until its window is shown, so without this the
    // later checks for visible buttons would fail.
    w().show();
    w().ResetPage();
    // Called without a count, the grid gets 100 columns and no rows.
    EXPECT_EQ(w().fgList().Cols(), 100);
    EXPECT_EQ(w().fgList().Rows(), 0);
    EXPECT_FALSE(w().findChild<QPushButton*>(QStringLiteral("cmdSaveDoc"))->isVisible());
    EXPECT_FALSE(w().findChild<QPushButton*>(QStringLiteral("cmdSaveXLS"))->isVisible());
    w().ResetPage(4);
    EXPECT_EQ(w().fgList().Cols(), 4);
    EXPECT_TRUE(w().findChild<QPushButton*>(QStringLiteral("cmdSaveDoc"))->isVisible());
    EXPECT_TRUE(w().findChild<QPushButton*>(QStringLiteral("cmdSaveXLS"))->isVisible());
    EXPECT_EQ(w().vsp().TableSep(), QStringLiteral("#;"));
    EXPECT_EQ(w().vsp().FontName(), QStringLiteral("標楷體"));
}

TEST_F(ReportWindowTest, AddFGLineDropsOneRowEndAndSplitsAtTheCellSeparator) {
    w().ResetPage(3);
    // One trailing ";" is taken off, not all of them: "A#B;;" becomes "A#B;", which splits into
    // "A" and "B;", and the third cell stays empty. An empty line still adds a row.
    const QStringList lines = {"A#B#C;", "A#B#C", "", "A#B;;"};
    const std::vector<QStringList> rows = {{"A", "B", "C"}, {"A", "B", "C"}, {"", "", ""}, {"A", "B;", ""}};
    for (const QString& l : lines) w().AddFGLine(l);
    EXPECT_EQ(w().fgList().grid().allRows(), rows);
}

TEST_F(ReportWindowTest, PrintTXTTurnsOnlyForLandscapeAndBreaksALongTextIntoPages) {
    QPlainTextEdit box;
    QStringList lines;
    for (int i = 1; i <= 200; ++i) lines << QStringLiteral("第 %1 行 的 文字").arg(i);
    box.setPlainText(lines.join(u'\n'));
    // The word is compared with its case: "landscape" leaves the page upright and "Landscape"
    // below turns it.
    w().PrintTXT(box, QStringLiteral("landscape"));
    const Page& portrait = w().vsp().document()->pages.at(0);
    EXPECT_LT(portrait.width, portrait.height);
    EXPECT_GT(w().PageCount(), 1);
    EXPECT_TRUE(dumpDocument(*w().vsp().document()).contains(QStringLiteral("\"頁次:1/")));
    EXPECT_FALSE(w().isVisible()) << "no display: not shown";

    // The second call draws a new document, so the sizes behind the portrait reference are read
    // before it.
    w().PrintTXT(box, QStringLiteral("Landscape"));
    const Page& landscape = w().vsp().document()->pages.at(0);
    EXPECT_GT(landscape.width, landscape.height);
}

}  // namespace
}  // namespace kp::test
