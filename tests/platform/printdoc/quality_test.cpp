// What a cook must be able to read on every back end: numbers whole, nothing
// cut off at the top of a receipt, small Chinese with all its strokes, and a
// word in the text log when a layout made for wider paper is narrowed to it.

#include "printdoc_fixture.h"
#include "support/layoutcheck.h"

#include "platform/core/textlogsink.h"
#include "platform/printdoc/dotplane.h"
#include "platform/printdoc/escposbackend.h"
#include "platform/printdoc/linebreak.h"
#include "platform/printdoc/measurer.h"
#include "platform/printdoc/pageextent.h"

#include <QRegularExpression>

using namespace kp::printdoc;
using namespace kp::printdoc::test;

namespace {

class Quality : public PrintDocTest {
protected:
    // Every text line of the document's first page, cells included.
    std::vector<TextRun> lines() const {
        std::vector<TextRun> out;
        for (const Element& e : vsp.document()->pages.at(0).elements) {
            if (const auto* t = std::get_if<TextRun>(&e)) out.push_back(*t);
            if (const auto* c = std::get_if<TableCell>(&e)) out.insert(out.end(), c->lines.begin(), c->lines.end());
        }
        return out;
    }
};

TEST_F(Quality, NumbersAreNeverBrokenAndShrinkOnlyAsFarAsTheirCellNeeds) {
    struct Case {
        const char* text;
        int cellWidth;  // twips, 20 of padding each side
        double size;
        bool shrinks;   // a number prints smaller
        int minLines;   // text still wraps
    } cases[] = {
        {"100", 650, 20, true, 1},
        {"100", 900, 20, false, 1},
        {"-12000", 800, 14, true, 1},
        {"123456", 900, 14, true, 1},
        {"1,234.50", 900, 14, true, 1},
        {"*12", 400, 20, true, 1},
        {"x2", 300, 28, true, 1},
        {"炒飯 10000", 1000, 20, true, 2},
        // Amounts with a currency sign or a unit stay whole as well.
        {"$1,280", 500, 14, true, 1},
        {"NT$1,280", 600, 14, true, 1},
        {"1,280元", 500, 14, true, 1},
        {"合計 1,280", 1100, 14, false, 2},
        {"牛肉麵牛肉麵牛肉麵", 1000, 14, false, 2},
        {"abcdefghijklmnop", 900, 14, false, 2},
    };
    TextMeasurer measure;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        vsp.KillDoc();
        start();
        vsp.setFontName("Arial");
        vsp.setFontSize(c.size);
        vsp.AddTableRows(QStringLiteral("<%1").arg(c.cellWidth), {}, {{QString::fromUtf8(c.text)}});
        const std::vector<TextRun> runs = lines();
        const int inner = c.cellWidth - 2 * kCellPadding;
        QString joined;
        bool shrunk = false;
        for (const TextRun& r : runs) {
            joined += r.text;
            EXPECT_LE(r.width, inner) << r.text.toStdString();
            if (r.font.size >= c.size) continue;
            shrunk = true;
            EXPECT_TRUE(isNumber(r.text)) << "only a number prints smaller: " << r.text.toStdString();
            FontFace larger = r.font;
            larger.size += 0.1;
            EXPECT_GT(measure.width(larger, r.text), inner) << "the largest size that fits";
        }
        EXPECT_EQ(shrunk, c.shrinks);
        EXPECT_GE(static_cast<int>(runs.size()), c.minLines);
        EXPECT_EQ(joined, QString::fromUtf8(c.text).remove(u' '));
        for (const QString& number : QString::fromUtf8(c.text).split(u' ')) {
            if (!isNumber(number)) continue;
            EXPECT_TRUE(std::any_of(runs.begin(), runs.end(), [&](const TextRun& r) { return r.text == number; }))
                << number.toStdString() << " whole on one line";
        }
    }
}

TEST_F(Quality, ACountOrAnAmountStaysWithWhatItBelongsTo) {
    // Each text in a cell just wide enough for `fits`, so that a break
    // allowed anywhere would fall inside or in front of the number.
    struct Case {
        const char* text;
        const char* fits;
        std::vector<const char*> lines;
    } cases[] = {
        // A count stays with its add-on, the closing amount with its item.
        {"/加奶蓋-海鹽口味*4", "/加奶蓋-海鹽口味*", {"/加奶蓋-海鹽口", "味*4"}},
        {"/加布丁/加奶蓋-海鹽口味*4] $103", "/加布丁/加奶蓋-海鹽口味*4] $1", {"/加布丁/加奶蓋-海鹽口", "味*4] $103"}},
        // Wider than the line: broken in its text, never in a number.
        {"加奶蓋-海鹽口味*1000000000] $10000000030", "口味*1000000000] $",
         {"加奶蓋-海鹽口", "味*1000000000", "] $10000000030"}},
        // An amount in any format is one number: a sign before the currency
        // sign, a blank inside the format's prefix or suffix (while it fits
        // its cell at the cell's floor).
        {"NT$ 1,347,024.00元", "NT$ 1,347,024", {"NT$ 1,347,024.00元"}},
        {"-$12,800元", "-$12,8", {"-$12,800元"}},
        {"+$5", "+$", {"+$5"}},
        {"1,280 元", "1,280 ", {"1,280 元"}},
        // A number and its unit.
        {"炒飯退12份", "炒飯退1", {"炒飯", "退12份"}},
        {"品項共113項", "品項共11", {"品項", "共113項"}},
        // A number after a blank or a colon is a word of its own.
        {"炒飯 100", "炒飯 10", {"炒飯", "100"}},
        {"單號:0031", "單號:00", {"單號:", "0031"}},
    };
    const double size = 14;
    TextMeasurer measure;
    const FontFace face{QStringLiteral("Arial"), size, false};
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        vsp.KillDoc();
        start();
        vsp.setFontName("Arial");
        vsp.setFontSize(size);
        const int inner = measure.width(face, QString::fromUtf8(c.fits));
        vsp.AddTableRows(QStringLiteral("<%1").arg(inner + 2 * kCellPadding), {}, {{text}});
        QStringList printed;
        for (const TextRun& r : lines()) {
            printed << r.text;
            EXPECT_LE(r.width, inner) << r.text.toStdString();
            EXPECT_TRUE(r.font.size == size || isNumber(r.text)) << "only a number prints smaller: " << r.text.toStdString();
            EXPECT_FALSE(r.text.startsWith(u'*') || r.text.startsWith(u'$')) << r.text.toStdString();
        }
        QStringList expected;
        for (const char* line : c.lines) expected << QString::fromUtf8(line);
        EXPECT_EQ(printed, expected);
    }
}

// A number in a cell shrinks no further than its floor (two-thirds of the
// cell's size, at least 8 points): an amount still wider there breaks at the
// blank of its format, and its row grows a line. A number that fits neither
// way, in a row that is no wider than its cell, prints whole and smaller
// only when even 8 points are too wide for the row.
TEST_F(Quality, ANumberInACellKeepsItsFloorOrBreaksAtItsFormatsBlank) {
    struct Case {
        const char* text;
        double size;
        const char* fits;  // the cell is just wide enough for this
        double fitsAt;     // at this size
        double floor;
        std::vector<const char*> lines;
        bool belowFloor;  // the last line prints below the floor
    } cases[] = {
        {"NT$ 1,280", 10, "NT$ 1,280", 9, 8, {"NT$ 1,280"}, false},
        {"NT$ 1,280", 10, "NT$ 1,280", 7, 8, {"NT$", "1,280"}, false},
        {"NT$ 1,280", 18, "NT$ 1,280", 11, 12, {"NT$", "1,280"}, false},
        {"-NT$ 12,800.00元", 12, "-NT$ 12,800.00元", 7, 8, {"-NT$", "12,800.00元"}, false},
        {"1,347,024.00 元", 10, "1,347,024.00 元", 7, 8, {"1,347,024.00", "元"}, false},
        {"1,347,024.00", 10, "1,347,024.00", 6, 8, {"1,347,024.00"}, true},
        {"1,347,024.00", 14, "1,347,024.00", 8.5, 8, {"1,347,024.00"}, false},
        {"NT$ 1,347,024.00", 10, "1,347,024.00", 6, 8, {"NT$ 1,347,024.00"}, true},
    };
    TextMeasurer measure;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.size) + " in " + c.fits + " at " + std::to_string(c.fitsAt));
        vsp.KillDoc();
        start();
        vsp.setFontName("Arial");
        vsp.setFontSize(c.size);
        const int inner = measure.width(FontFace{QStringLiteral("Arial"), c.fitsAt, false}, QString::fromUtf8(c.fits));
        vsp.AddTableRows(QStringLiteral(">%1").arg(inner + 2 * kCellPadding), {}, {{QString::fromUtf8(c.text)}, {QStringLiteral("1")}});
        const std::vector<TableCell> cells = all<TableCell>();
        ASSERT_EQ(cells.size(), 2u);
        const std::vector<TextRun>& runs = cells[0].lines;
        QStringList printed;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const TextRun& r = runs[i];
            printed << r.text;
            EXPECT_LE(r.width, inner) << r.text.toStdString();
            EXPECT_EQ(r.y, cells[0].y + static_cast<int>(i) * r.height) << "line by line";
            const bool below = c.belowFloor && i + 1 == runs.size();
            if (below) {
                EXPECT_LT(r.font.size, c.floor) << r.text.toStdString();
            } else {
                EXPECT_GE(r.font.size, c.floor) << r.text.toStdString();
            }
            FontFace larger = r.font;
            larger.size += 0.1;
            if (r.font.size < c.size) {
                EXPECT_GT(measure.width(larger, r.text), inner) << "the largest size that fits";
            }
        }
        QStringList expected;
        for (const char* line : c.lines) expected << QString::fromUtf8(line);
        EXPECT_EQ(printed, expected);
        ASSERT_FALSE(runs.empty());
        EXPECT_EQ(cells[1].y, cells[0].y + static_cast<int>(expected.size()) * runs[0].height) << "the row grows a line";
    }
}

// An amount beside its quantity: in its cell when it fits there at its
// floor a blank's width clear of the quantity (shrinking for that too),
// broken at the blank of its format when both parts fit, else whole on a
// line of its own under its row, right-aligned across the row at the
// cell's size, the row a line higher.
TEST_F(Quality, AnAmountThatFitsItsCellNowhereGoesUnderItsRow) {
    enum Where { InRow, InRowSmaller, Broken, Under };
    struct Case {
        const char* amount;
        const char* qty;
        const char* fits;  // the amount's cell is just wide enough for this
        double fitsAt;     // at this size
        Where where;
    } cases[] = {
        {"1,280.00", "1", "1,280.00", 11, InRow},
        {"8,000.00", "100", "8,000.00", 10, InRowSmaller},
        {"8,000.00", "100", "8,000.00", 8, Under},
        {"-99,999,999.00", "-12", "-99,999,999.00", 6, Under},
        {"NT$ 12,800.00", "1", "12,800.00", 9, Broken},
        {"NT$ 12,800.00", "1", "12,800.00", 7, Under},
        {"-1,280 元", "1", "-1,280", 7, Under},
    };
    const double size = 10;
    TextMeasurer measure;
    const FontFace face{QStringLiteral("Arial"), size, false};
    const int blank = measure.width(face, QStringLiteral(" "));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.amount) + " in a cell for " + c.fits + " at " + std::to_string(c.fitsAt));
        vsp.KillDoc();
        start();
        vsp.setFontName("Arial");
        vsp.setFontSize(size);
        const int inner = measure.width(FontFace{QStringLiteral("Arial"), c.fitsAt, false}, QString::fromUtf8(c.fits));
        const QString amount = QString::fromUtf8(c.amount);
        vsp.AddTableRows(QStringLiteral("1500|>650|>%1").arg(inner + 2 * kCellPadding), {},
                         {{QStringLiteral("牛肉麵"), QString::fromUtf8(c.qty), amount}, {QStringLiteral("紅茶"), {}, {}}});
        const std::vector<TableCell> cells = all<TableCell>();
        ASSERT_EQ(cells.size(), 6u);
        const TableCell& qty = cells[1];
        const TableCell& cell = cells[2];
        ASSERT_EQ(qty.lines.size(), 1u);
        const TextRun& q = qty.lines[0];
        const int line = q.height;
        QStringList printed;
        for (const TextRun& r : cell.lines) {
            printed << r.text;
            EXPECT_GE(r.font.size, 8) << r.text.toStdString();
            if (r.y == q.y) {
                EXPECT_GE(r.x, q.x + q.width + blank) << "a blank clear of the quantity";
            }
        }
        EXPECT_EQ(printed.join(u' '), amount);
        EXPECT_EQ(kp::test::layoutProblems(*vsp.document()), QStringList());
        const int rows = c.where == InRow || c.where == InRowSmaller ? 1 : 2;
        EXPECT_EQ(cells[3].y, cells[0].y + rows * line) << "the row's height";
        ASSERT_FALSE(cell.lines.empty());
        const TextRun& r = cell.lines.back();
        switch (c.where) {
            case InRow:
                EXPECT_EQ(r.font.size, size);
                break;
            case InRowSmaller:
                EXPECT_LT(r.font.size, size);
                break;
            case Broken:
                EXPECT_EQ(cell.lines.size(), 2u);
                break;
            case Under:
                EXPECT_EQ(cell.lines.size(), 1u);
                EXPECT_EQ(r.y, cells[0].y + line) << "on the line under the row";
                EXPECT_EQ(r.font.size, size) << "at the cell's size";
                EXPECT_EQ(r.x + r.width, 1500 + 650 + inner + kCellPadding) << "right-aligned across the row";
                break;
        }
    }
}

TEST_F(Quality, ANumberInAParagraphStaysWholeToo) {
    start();
    vsp.setFontName("Arial");
    vsp.setFontSize(20);
    vsp.setMarginRight(4086 - 900);
    for (const QString& number : {QStringLiteral("1234567"), QStringLiteral("$1,280"), QStringLiteral("1,280元")}) {
        SCOPED_TRACE(number.toStdString());
        vsp.Paragraph(QStringLiteral("數量 ") + number);
        const std::vector<TextRun> runs = lines();
        ASSERT_FALSE(runs.empty());
        EXPECT_EQ(runs.back().text, number);
        EXPECT_LT(runs.back().font.size, 20);
        EXPECT_LE(runs.back().width, 900);
    }
}

// A device font has no smaller size: in a table narrowed from wider paper a
// number wider than its cell prints condensed to the cell (the painter
// stretches a device-font run to its width). Text wraps as before, and a
// table that fits its paper keeps the printer's pitch.
TEST_F(Quality, ADeviceFontNumberInANarrowedColumnIsCondensedToItsCell) {
    QDir().mkpath(env.path("printers/N58"));
    kp::test::writeBytes(env.path("printers/N58/profile"), "kind=receipt\nwidth=2721\ndots=384\n");
    struct Case {
        const char* printer;
        QString quantity;
        int width;  // of its run at the printer's pitch; 0: the cell's inside
        int lines;
    } cases[] = {
        {"N58", "100", 0, 1},
        {"N58", "2", 180, 1},
        {"N58", "牛肉麵", 360, 3},
        {"K1", "1234567", 7 * kDeviceCharTwips, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quantity.toStdString() + " on " + c.printer);
        vsp.KillDoc();
        start(QString::fromLatin1(c.printer));
        useDeviceFont();
        vsp.AddTableRows(QStringLiteral("<2150|^650|>850"), {}, {{QStringLiteral("紅茶"), c.quantity, QStringLiteral("8000")}});
        const std::vector<TableCell> cells = all<TableCell>();
        ASSERT_EQ(cells.size(), 3u);
        ASSERT_EQ(static_cast<int>(cells[1].lines.size()), c.lines);
        EXPECT_EQ(cells[1].lines[0].width, c.width ? c.width : cells[1].width - 2 * kCellPadding);
        EXPECT_EQ(cells[1].lines[0].font.size, 10);
        if (c.lines == 1 && c.printer == QLatin1String("N58")) {
            EXPECT_GE(cells[1].lines[0].x, cells[1].x + kCellPadding);
            EXPECT_LE(cells[1].lines[0].x + cells[1].lines[0].width, cells[2].x) << "apart from the amount";
        }
    }
}

// The face standing in for a device font is taller than its em; drawn, its
// glyphs stay in the top em of their line as a drawn font's do, clear of a
// rule at the foot of the line.
TEST_F(Quality, DeviceFontGlyphsStayInTheirEm) {
    for (const QString& font : {kFont8cpi, QStringLiteral("Arial")}) {
        SCOPED_TRACE(font.toStdString());
        Page page{4086, 600, 600, 0, {}};
        page.elements.push_back(TextRun{0, 0, 2160, 288, QStringLiteral("出菜單12345"), FontFace{font, 12, false}, Ink::Black});
        const DotPlane dots = rasterisePage(page, PrinterProfile{}).black;
        int lowest = -1;
        for (int y = 0; y < dots.height(); ++y)
            for (int x = 0; x < dots.width(); ++x)
                if (dots.dot(x, y)) lowest = y;
        ASSERT_GT(lowest, 0);
        // 12 points: an em of 240 twips, 34 dots at 203 dpi, and a dot over.
        EXPECT_LE(lowest, 34) << "the glyphs reach dot row " << lowest;
    }
}

// A red device-font title stepped back above the top, as the ticket draws it.
void titleAt(PrintControl& vsp, int y) {
    vsp.setFontName(kFont8cpiRed);
    vsp.setFontSize(10);
    vsp.setCurrentY(y);
    vsp.Text(QStringLiteral("K1  熱炒出菜單-0001\r\n"));
    vsp.setFontName("Arial");
    vsp.Text(QStringLiteral("A5-0031\r\n"));
}

int redDots(const Page& page) {
    const PagePlanes planes = rasterisePage(page, PrinterProfile{});
    int dots = 0;
    for (int y = 0; planes.red && y < planes.red->height(); ++y)
        for (int x = 0; x < planes.red->width(); ++x) dots += planes.red->dot(x, y);
    return dots;
}

TEST_F(Quality, AReceiptPageStartsAtItsTopmostInkAndALabelKeepsItsOrigin) {
    start();
    titleAt(vsp, 0);
    vsp.EndDoc();
    const Page atTop = page();
    const auto topRuns = all<TextRun>();

    start();
    titleAt(vsp, -39);
    vsp.EndDoc();
    const Page above = page();
    EXPECT_EQ(topmost(above), 0);
    // The whole page moved, so the title keeps its place above the next line.
    const auto runs = all<TextRun>();
    ASSERT_EQ(runs.size(), 2u);
    ASSERT_EQ(topRuns.size(), 2u);
    EXPECT_EQ(runs[0].y, topRuns[0].y);
    EXPECT_EQ(runs[1].y, topRuns[1].y);
    EXPECT_EQ(above.height, atTop.height);
    EXPECT_EQ(redDots(above), redDots(atTop)) << "every dot of the title prints";

    start(QStringLiteral("L1"));
    titleAt(vsp, -39);
    vsp.EndDoc();
    EXPECT_EQ(topmost(page()), -39);
}

// The Chinese sizes the tickets use, rasterised at 203 dpi for a thermal
// printer and at the density of an impact printer. The images were looked at:
// every stroke is there. KP_KEEP_CHINESE_SIZES=<folder> keeps new ones.
TEST_F(Quality, SmallChineseKeepsEveryStrokeAtPrinterDensity) {
    kp::test::writeBytes(env.path("printers/K1/profile"), "kind=receipt\nred=N\n");
    QDir().mkpath(env.path("printers/IMPACT"));
    kp::test::writeBytes(env.path("printers/IMPACT/profile"),
                         "kind=receipt\ndpi=160\ndots=400\nvdpi=72\nmotion=144\ngraphics=bitimage\n");
    for (const char* printer : {"K1", "IMPACT"}) {
        SCOPED_TRACE(printer);
        start(QString::fromLatin1(printer));
        vsp.setBackend(OutputKind::Pdf, std::make_shared<EscPosBackend>());
        vsp.setFontName("Arial");
        for (int size : {8, 10, 12, 13, 14, 16, 20}) {
            vsp.setFontSize(size);
            for (bool bold : {false, true}) {
                vsp.setFontBold(bold);
                vsp.Paragraph(QStringLiteral("%1 品名數量點單時間熱炒出菜單").arg(size));
            }
        }
        vsp.setFontBold(false);
        vsp.EndDoc();
        const QStringList jobs = jobFiles(QString::fromLatin1(printer));
        ASSERT_EQ(jobs.size(), 1);
        const QByteArray bytes = kp::test::readBytes(env.path(QStringLiteral("printers/%1/").arg(printer)) + jobs.first());
        const QString name = QStringLiteral("chinese_sizes_%1.escpos").arg(QString::fromLatin1(printer).toLower());
        if (qEnvironmentVariableIsSet("KP_KEEP_CHINESE_SIZES"))
            kp::test::writeBytes(qEnvironmentVariable("KP_KEEP_CHINESE_SIZES") + u'/' + name, bytes);
        EXPECT_EQ(bytes, kp::test::readBytes(QStringLiteral(KP_FIXTURES_DIR "/printdoc/") + name));
    }
}

TEST_F(Quality, ALayoutWiderThanThePaperIsNarrowedToItWithOneLogLine) {
    QStringList logged;
    kp::setTextLogSink([&](const QString& line) { logged << line; });
    QDir().mkpath(env.path("printers/N58"));
    kp::test::writeBytes(env.path("printers/N58/profile"), "kind=receipt\nwidth=2721\ndots=384\n");
    for (const char* printer : {"K1", "N58"}) {
        start(QString::fromLatin1(printer));
        vsp.setDocName(QStringLiteral("出菜單-0001"));
        useDeviceFont();
        vsp.AddTableRows(QStringLiteral("<2150|^650|>850"), {}, {{QStringLiteral("牛肉麵"), QString(), QStringLiteral("2")}});
        vsp.NewPage();
        vsp.AddTableRows(QStringLiteral("<2150|^650|>850"), {}, {{QStringLiteral("滷肉飯"), QString(), QStringLiteral("1")}});
        vsp.EndDoc();
    }
    kp::setTextLogSink({});
    EXPECT_EQ(jobFiles(QStringLiteral("N58")).size(), 1);
    // Every column on the paper, the quantity included, in its share.
    for (std::size_t p = 0; p < 2; ++p) {
        const std::vector<TableCell> cells = all<TableCell>(p);
        ASSERT_EQ(cells.size(), 3u);
        EXPECT_EQ(cells.back().x + cells.back().width, 2721);
        EXPECT_NEAR(cells[1].width, 650 * 2721 / 3650, 1);
        ASSERT_EQ(cells.back().lines.size(), 1u);
        EXPECT_LE(cells.back().lines[0].x + cells.back().lines[0].width, 2721);
    }
    ASSERT_EQ(logged.size(), 1) << logged.join(u'\n').toStdString();
    for (const char* part : {"N58", "出菜單-0001", "3650", "2721"})
        EXPECT_TRUE(logged[0].contains(QString::fromUtf8(part))) << logged[0].toStdString();
}

}  // namespace
