/*
 * Prints documents to PDF and checks the resulting files with the pdfinfo and pdffonts tools, so
 * the results come from a reader independent of the program. Each test draws through the print
 * control and ends the document, which writes the job file that the helpers then find. Page sizes
 * are compared in points, at 20 twips to the point, and fonts by the names embedded in the file.
 */
#include "printdoc_fixture.h"

#include "platform/printdoc/pdfbackend.h"
#include "support/tools.h"

#include <QFontInfo>
#include <QRegularExpression>

using namespace kp::printdoc;
using namespace kp::printdoc::test;

namespace {

class Pdf : public PrintDocTest {
protected:
    QString run(const QString& program, const QStringList& args) { return kp::test::runTool(program, args); }
    // The page sizes pdfinfo reads, in points.
    std::vector<QSizeF> pageSizes(const QString& pdf) {
        std::vector<QSizeF> out;
        // Without a page range pdfinfo gives one size for the document. With -f and -l it prints a
        // numbered line for each page, which is the form matched here.
        static const QRegularExpression re(QStringLiteral(R"(Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts)"));
        auto it = re.globalMatch(run("pdfinfo", {"-f", "1", "-l", "99", pdf}));
        while (it.hasNext()) {
            const auto m = it.next();
            out.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
        }
        return out;
    }
    QString printed(const QString& printer = QStringLiteral("K1")) {
        // Takes the first job of the printer, so a test that uses it should print only once there.
        // With no job value(0) is empty and the path names just the folder.
        return env.path(QStringLiteral("printers/%1/").arg(printer)) + jobFiles(printer).value(0);
    }
    void lines(int n) {
        for (int i = 0; i < n; ++i) vsp.Paragraph(QStringLiteral("第%1行 紅燒魚").arg(i));
    }
};

TEST_F(Pdf, ReceiptPagesAreAsLongAsTheirContent) {
    vsp.setFontName("Arial");
    vsp.setFontSize(12);
    start();
    lines(3);
    vsp.NewPage();
    lines(30);
    vsp.EndDoc();
    const auto sizes = pageSizes(printed());
    ASSERT_EQ(sizes.size(), 2u);
    // 4086 twips are 204.3 points. One point of tolerance covers rounding in the PDF.
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(sizes[i].width(), 4086 / 20.0, 1);
        EXPECT_NEAR(sizes[i].height(), page(i).height / 20.0, 1);
    }
    // Thirty lines against three in the same font: the height is exactly proportional, so a
    // receipt page has no fixed extra at its top or bottom.
    EXPECT_EQ(page(1).height, 10 * page(0).height);
}

// A single short line would make a receipt page short, but a label stays at 2835 x 1701 twips,
// about 141.8 x 85 points.
TEST_F(Pdf, LabelPagesKeepTheirProfileSize) {
    start("L1");
    vsp.Paragraph("x");
    vsp.EndDoc();
    const auto sizes = pageSizes(printed("L1"));
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_NEAR(sizes[0].width(), 2835 / 20.0, 1);
    EXPECT_NEAR(sizes[0].height(), 1701 / 20.0, 1);
}

// The fontconfig file maps the fonts the documents name onto packaged ones;
// the PDF embeds those.
TEST_F(Pdf, TheDocumentFontsComeFromTheProjectFontFile) {
    // QFontInfo reports the font actually found rather than the one asked for, so this fails early
    // if the font map is not in effect.
    EXPECT_EQ(QFontInfo(qtFont({"Arial", 10, false}).font).family(), "Liberation Sans");
    start();
    const struct {
        QString font;
        bool bold;
        QString text;
    } uses[] = {{"Arial", false, QStringLiteral("Table 出菜單")},
                {"Arial", true, QStringLiteral("位 桌")},
                {QStringLiteral("細明體"), false, QStringLiteral("標籤")},
                {QStringLiteral("標楷體"), false, QStringLiteral("報表")},
                {kFont8cpi, false, QStringLiteral("8 cpi 黑")}};
    // Each font has to be used for some text, since the checks below look for it among the fonts
    // of the printed file.
    for (const auto& u : uses) {
        vsp.setFontName(u.font);
        vsp.setFontBold(u.bold);
        vsp.Paragraph(u.text);
    }
    vsp.EndDoc();
    const QString fonts = run("pdffonts", {printed()});
    EXPECT_TRUE(fonts.contains("LiberationSans")) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains("NotoSansCJKtc-Regular")) << "Chinese in Arial falls back to a sans face\n" << fonts.toStdString();
    EXPECT_TRUE(fonts.contains("NotoSansCJKtc-Bold")) << "bold Chinese is bold\n" << fonts.toStdString();
    EXPECT_TRUE(fonts.contains("UMingTW")) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains("UKaiTW")) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains("NotoSansMonoCJKtc")) << fonts.toStdString();
}

}  // namespace
