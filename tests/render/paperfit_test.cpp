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

// Totals that wrap, three deductions in a two-decimal format and amounts
// from a million: the tail starts below the last total.
TEST(PaperFit, TheCustomerChecksTailStaysBelowItsTotals) {
    struct Case {
        const char* what;
        QString format;
        double amount;
    } cases[] = {
        {"two decimals", "#,##0.00", 12345.67},
        {"a million", "#,##0", 1234567},
        {"totals that wrap", "NT$ #,##0.00", 1234567},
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
        const auto due = topOf(t, QStringLiteral("應收金額"));
        const auto tail = topOf(t, QStringLiteral("謝謝光臨"));
        ASSERT_TRUE(due && tail);
        EXPECT_GT(*tail, *due);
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
