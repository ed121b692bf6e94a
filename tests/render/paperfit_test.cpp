// Every printout fits its paper: the data that once ran past the edge or
// printed one row over another, on the paper each document is printed on
// (80 mm receipts at 576 dots, 58 mm at 384). The worlds check every
// document they print; these cases bring the data that tries them hardest.

#include "checklistlines.h"
#include "checkworld.h"

#include "foundation/globals.h"
#include "platform/core/textlogsink.h"

#include <QRegularExpression>
#include <optional>
#include <gtest/gtest.h>

using namespace kp;
using kp::test::checkItem;
using kp::test::CheckWorld;
using kp::test::TicketWorld;

namespace {

const QByteArray k58mm = "kind=receipt\ndots=384\n";

// Every text of the last document run together, ink words and blanks left
// out, so a text reads whole however it wrapped.
QString joinedText(const TicketWorld& t) {
    QString out;
    for (const QString& l : t.lines()) out += l.mid(l.indexOf(u' ') + 1);
    return out.remove(u' ');
}

// The top of the first text run or cell of the last document holding `needle`.
std::optional<int> topOf(const TicketWorld& t, const QString& needle) {
    static const QRegularExpression at(QStringLiteral("(-?\\d+),(-?\\d+) "));
    for (const QString& l : t.dump().split(u'\n'))
        if ((l.startsWith(QStringLiteral("text")) || l.startsWith(QStringLiteral("cell"))) && l.contains(needle))
            return at.match(l).captured(2).toInt();
    return std::nullopt;
}

// The bottom of the first table row of the last document holding `needle`.
std::optional<int> bottomOf(const TicketWorld& t, const QString& needle) {
    static const QRegularExpression cell(QStringLiteral("^cell \\S+ -?\\d+,(-?\\d+) \\d+x(\\d+) "));
    for (const QString& l : t.dump().split(u'\n'))
        if (const auto m = cell.match(l); m.hasMatch() && l.contains(needle)) return m.captured(1).toInt() + m.captured(2).toInt();
    return std::nullopt;
}

}  // namespace

TEST(PaperFit, CheckListsKeepAReturnAndARushCallApart) {
    test::CheckListGlobals globals;
    for (const char layout : {'K', 'W', 'E', '2'}) {
        SCOPED_TRACE(layout);
        TicketWorld t;
        t.header();
        checkItem(t, "牛肉麵", 1, 120);
        checkItem(t, "排骨飯", -1, -90, {{"Remark", "不要洋蔥"}});
        checkItem(t, "牛肉麵!R", 1, 0);
        checkItem(t, "紅茶", 1, 30);
        ASSERT_TRUE(test::printLayout(t, layout, t.orderTime));
        EXPECT_GE(t.layout->documents(), 1);
        // The world's end checks that no row lies over another.
    }
}

TEST(PaperFit, A58mmTicketKeepsALongAddOnWhole) {
    TicketWorld t;
    test::writeBytes(t.env.path("printers/K1/profile"), k58mm);
    t.header();
    t.item("牛肉麵", 1, 120);
    t.item("加滷蛋加豆干加海帶", 1, 30, {{"ItemType", "A1"}});
    ASSERT_TRUE(t.w->PrintList58(t.orderPID, t.orderTime, t.kPort, "K1", "N", "N", false));
    EXPECT_EQ(t.layout->documents(), 1);
    EXPECT_TRUE(joinedText(t).contains(QStringLiteral("加滷蛋加豆干加海帶"))) << joinedText(t).toStdString();
}

// An 80 mm ticket on a 58 mm stand-by printer keeps every column, the
// quantities included.
TEST(PaperFit, An80mmTicketOnA58mmPrinterKeepsItsQuantities) {
    QStringList logged;
    kp::setTextLogSink([&](const QString& line) { logged << line; });
    TicketWorld t;
    test::writeBytes(t.env.path("printers/K1/profile"), k58mm);
    t.header();
    t.typicalItems();
    ASSERT_TRUE(t.print());
    EXPECT_EQ(t.layout->documents(), 1);
    const QString dump = t.dump();
    EXPECT_TRUE(dump.contains(QStringLiteral("page 1 2724x"))) << dump.toStdString();
    EXPECT_FALSE(t.lines().filter(QRegularExpression(QStringLiteral("^cell 牛肉麵.*\\|2$"))).isEmpty())
        << t.lines().join(u'\n').toStdString();
    kp::setTextLogSink({});
    ASSERT_EQ(logged.size(), 1) << logged.join(u'\n').toStdString();
    EXPECT_TRUE(logged[0].contains(QStringLiteral("列印內容寬於紙張")) && logged[0].contains(QStringLiteral("K1")));
}

// The take-out list prints its rows in the device font, which has no smaller
// size. On 58 mm its quantity column, narrowed in its share, holds "100"
// condensed: apart from the amount, and in line with the other rows.
TEST(PaperFit, ATakeOutListOn58mmKeepsItsQuantitiesInTheirColumn) {
    test::CheckListGlobals globals;
    TicketWorld t;
    test::writeBytes(t.env.path("printers/K1/profile"), k58mm);
    t.orderPID = QStringLiteral("外帶-01");
    t.header();
    checkItem(t, "牛肉麵", 2, 240);
    checkItem(t, "紅茶", 100, 8000);
    ASSERT_TRUE(test::printLayout(t, 'K', t.orderTime));
    const printdoc::Page& page = t.w->vsp().document()->pages.at(0);
    std::vector<const printdoc::TableCell*> cells;
    for (const printdoc::Element& e : page.elements)
        if (const auto* c = std::get_if<printdoc::TableCell>(&e)) cells.push_back(c);
    const auto cellOf = [&](const QString& text) -> const printdoc::TableCell* {
        for (const auto* c : cells)
            if (c->text.trimmed() == text) return c;
        return nullptr;
    };
    const auto cellAfter = [&](const printdoc::TableCell* q) -> const printdoc::TableCell* {
        for (const auto* c : cells)
            if (c->y == q->y && c->column == q->column + 1) return c;
        return nullptr;
    };
    for (const QString& quantity : {QStringLiteral("2"), QStringLiteral("100")}) {
        SCOPED_TRACE(quantity.toStdString());
        const printdoc::TableCell* q = cellOf(quantity);
        ASSERT_TRUE(q) << t.dump().toStdString();
        ASSERT_EQ(q->lines.size(), 1u);
        const printdoc::TextRun& run = q->lines[0];
        EXPECT_EQ(run.font.name, printdoc::kFont8cpi);
        EXPECT_GE(run.x, q->x) << "inside its cell";
        EXPECT_LE(run.x + run.width, q->x + q->width) << "inside its cell";
        const printdoc::TableCell* amount = cellAfter(q);
        ASSERT_TRUE(amount && !amount->lines.empty());
        EXPECT_LT(run.x + run.width, amount->lines[0].x) << "\"" << quantity.toStdString() << "\" and \""
                                                           << amount->text.toStdString() << "\" read as two words";
        EXPECT_LE(amount->lines[0].x + amount->lines[0].width, page.width);
    }
    const printdoc::TableCell* heading = cellOf(QStringLiteral("數量"));
    ASSERT_TRUE(heading && cellOf("2") && cellOf("100")) << t.dump().toStdString();
    // The rows' format starts the column 70 twips right of the heading's on
    // 80 mm too ("<2050|^650|>880" over "2120|^580|>880"); both end at one
    // edge, and narrowed they keep that.
    EXPECT_EQ(cellOf("100")->x, cellOf("2")->x) << "the quantity column's left edge";
    EXPECT_EQ(cellOf("2")->x + cellOf("2")->width, heading->x + heading->width) << "the quantity column's right edge";
    EXPECT_EQ(cellOf("100")->x + cellOf("100")->width, heading->x + heading->width) << "the quantity column's right edge";
    EXPECT_EQ(heading->x, 2050 * page.width / 3580);
    EXPECT_EQ(cellOf("2")->x, 2120 * page.width / 3580);
}

// Three deductions and amounts from a million in three formats: the totals
// reach the tail's fixed place (Y 8000 on receipt paper), each amount whole
// on one line or broken once at the blank of its format, and the tail
// starts below the last total.
TEST(PaperFit, TheCustomerChecksTailStaysBelowItsTotals) {
    struct Case {
        const char* what;
        QString format;
        double amount;
        QString due;  // the amount due as printed, whole
    } cases[] = {
        {"two decimals", "#,##0.00", 1234567.89, "2,469,135.78元"},
        {"a million", "#,##0", 1234567, "2,469,134元"},
        {"a currency sign and a blank", "NT$ #,##0.00", 1234567, "NT$ 2,469,134.00元"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CheckWorld t;
        AmtFmt = c.format;
        SlipRemark = QStringLiteral("謝謝光臨 歡迎再來");
        t.bill({{"OrderAmt", c.amount}, {"Service", c.amount / 10}, {"Discount", 100.5}, {"RoomDiscount", 50.25},
                {"DeductAmt", 200.75}, {"RoomAmt", c.amount}, {"MiscAmt", 30}, {"RoomService", 12.5},
                {"CheckAmt", c.amount * 2}});
        t.row("牛肉麵", 1, c.amount);
        ASSERT_TRUE(t.check());
        const auto due = bottomOf(t, QStringLiteral("應收金額"));
        const auto tail = topOf(t, QStringLiteral("謝謝光臨"));
        ASSERT_TRUE(due && tail);
        EXPECT_GT(*due + 240, 8000) << "the totals reach the tail's fixed place";
        EXPECT_EQ(*tail, *due + 240) << "the tail one line below the last total";
        EXPECT_TRUE(t.dump().contains(QStringLiteral(" \"%1\"\n").arg(c.due))) << t.dump().toStdString();
        for (const printdoc::Page& page : t.w->vsp().document()->pages)
            for (const printdoc::Element& e : page.elements) {
                const auto* cell = std::get_if<printdoc::TableCell>(&e);
                if (cell && cell->text.endsWith(u'元')) {
                    QStringList parts;
                    for (const printdoc::TextRun& r : cell->lines) parts << r.text;
                    EXPECT_LE(parts.size(), 2);
                    EXPECT_EQ(parts.join(u' '), cell->text) << "whole, or broken at the blank of its format";
                }
            }
    }
}

// The check's amounts in a format with a blank in its prefix and in one
// without, on either paper: each keeps its cell's floor (8 points for the
// items' 10 and the totals' 12) with its digits whole, the check fits its
// paper, and the tail stays below the totals however the rows grew.
TEST(PaperFit, TheChecksAmountsKeepTheirFloorOnEitherPaper) {
    static const QRegularExpression amount(QStringLiteral("^-?(?:NT)?\\$? ?-?[\\d,.]*\\d[\\d,.]*元?$"));
    static const QRegularExpression digits(QStringLiteral("\\d[\\d,.]*"));
    constexpr double kFloor = 8;
    for (const char* format : {"NT$ #,##0.00", "$#,##0"})
        for (const auto& [paper, profile] : {std::pair{"80 mm", QByteArray("kind=receipt\n")}, std::pair{"58 mm", k58mm}}) {
            SCOPED_TRACE(std::string(format) + " on " + paper);
            CheckWorld t;
            test::writeBytes(t.env.path("printers/K1/profile"), profile);
            AmtFmt = QString::fromUtf8(format);
            SlipRemark = QStringLiteral("謝謝光臨 歡迎再來");
            t.bill({{"OrderAmt", 1234567}, {"Service", 123456.7}, {"DeductAmt", 12800}, {"CheckAmt", 1345223.7}});
            t.row(QStringLiteral("招牌紅燒牛肉麵"), 2, 560);
            t.row(QStringLiteral("紅茶"), 100, 8000);
            t.row(QStringLiteral("排骨飯"), -12, -1440);
            ASSERT_TRUE(t.check());
            bool broken = false;
            for (const printdoc::Page& page : t.w->vsp().document()->pages)
                for (const printdoc::Element& e : page.elements) {
                    const auto* cell = std::get_if<printdoc::TableCell>(&e);
                    if (!cell || !amount.match(cell->text).hasMatch()) continue;
                    SCOPED_TRACE(cell->text.toStdString());
                    QStringList parts;
                    for (const printdoc::TextRun& r : cell->lines) {
                        parts << r.text;
                        EXPECT_GE(r.font.size, kFloor) << r.text.toStdString();
                    }
                    const QString whole = digits.match(cell->text).captured();
                    EXPECT_EQ(parts.filter(whole).size(), 1) << "the digits whole on one line: " << parts.join(u'/').toStdString();
                    EXPECT_LE(parts.size(), 2);
                    EXPECT_EQ(parts.join(u' '), cell->text);
                    broken = broken || parts.size() > 1;
                }
            EXPECT_EQ(broken, AmtFmt.contains(u' ')) << "an amount too wide at its floor breaks at its format's blank";
            EXPECT_EQ(t.layout->problems(), QStringList());
            const auto due = bottomOf(t, QStringLiteral("應收金額"));
            const auto tail = topOf(t, QStringLiteral("謝謝光臨"));
            ASSERT_TRUE(due && tail);
            EXPECT_GE(*tail, *due) << "the tail below the amount due";
        }
}

// Texts that pass the right edge of a receipt wrap there.
TEST(PaperFit, LongTextsOnReceiptsWrapAtTheEdge) {
    const QString company = QStringLiteral("*統一編號12345678 好吃餐飲股份有限公司台北市信義區松仁路分公司");
    {
        CheckWorld t;
        t.bill({{"Remark", company}});
        t.row("牛肉麵", 1, 120);
        ASSERT_TRUE(t.check());
        EXPECT_TRUE(joinedText(t).contains(QString(company).remove(u' '))) << joinedText(t).toStdString();
    }
    {
        TicketWorld t;
        const QString table = QStringLiteral("VIP包廂一號靠窗大圓桌旁邊加桌的位置共十二位");
        ASSERT_TRUE(t.w->PrintChgNote("K1", "A5", table, "兩桌併一桌"));
        EXPECT_TRUE(joinedText(t).contains(table)) << joinedText(t).toStdString();
    }
}
