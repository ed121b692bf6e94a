// The driver label designs with shop header and note table: their layouts,
// running numbers and page breaks, name cuts, note tables, feet and the
// errors of their counts.

#include "labelworld.h"
#include "pageview.h"

#include "foundation/globals.h"

#include <functional>
#include <optional>

#include <gtest/gtest.h>

using namespace kp;
using kp::test::LabelWorld;

namespace {

enum class D { TMCOP40, WINP50A, WINP35A, XBTP40, WINP40 };

struct Args {
    QVariant count = 1;
    QString name = QStringLiteral("牛肉麵");
    QVariant price = 120;
    QString cap = QStringLiteral("大");
    QString note = QStringLiteral("外帶/加辣");
    QString checkNo = QStringLiteral("A12");
    QVariant total = 7;
    QVariant printed = 0;
    QString tbl = QStringLiteral("A5");
    QString origin = QStringLiteral("台灣");
};

bool call(LabelWorld& t, D d, const Args& a) {
    labels::LabelRenderer& w = *t.w;
    switch (d) {
        case D::TMCOP40:
            return w.TMCOP40(a.count, a.name, a.price, a.cap, a.note, a.checkNo, a.total, a.printed, a.tbl, a.origin);
        case D::WINP50A:
            return w.WINP50A(a.count, a.name, a.price, a.cap, a.note, a.checkNo, a.total, a.printed, a.tbl, a.origin);
        case D::WINP35A: return w.WINP35A(a.count, a.name, a.price, a.cap, a.note, a.checkNo, a.total, a.printed, a.tbl);
        case D::XBTP40: return w.XBTP40(a.count, a.name, a.price, a.cap, a.note, a.checkNo, a.total, a.printed, a.tbl);
        case D::WINP40: return w.WINP40(a.count, a.name, a.price, a.cap, a.note, a.checkNo, a.total, a.printed, a.tbl);
    }
    return false;
}

QString nameOf(D d) {
    const char* names[] = {"TMCOP40", "WINP50A", "WINP35A", "XBTP40", "WINP40"};
    return QLatin1String(names[static_cast<int>(d)]);
}

struct Case {
    const char* what;
    D design;
    std::function<void(Args&)> tweak;
    QList<QStringList> pages;  // lines each page shows, page by page
    QStringList absent = {};   // lines no page shows
    std::optional<QString> slipRemark = QStringLiteral("謝謝光臨");
};

const QString kTime = QStringLiteral("12/15 18:05");
void same(Args&) {}

}  // namespace

TEST(ShopDesigns, DrawEveryCase) {
    const auto TM = D::TMCOP40, W50 = D::WINP50A, W35 = D::WINP35A, XB = D::XBTP40, W40 = D::WINP40;
    const QString table1 = QStringLiteral("table <2050;");
    const std::vector<Case> cases = {
        // Each member's whole label.
        {"TMCOP40", TM, same,
         {{"0,30 10  A5", "1000,30 14b A12-1/7", "0,350 11 牛肉麵-大", "1670,350 12 $120", table1, "cell 0,0 加辣",
           "0,930 9 產地:台灣", "0,1150 9 謝謝光臨", "1300,1180 7 " + kTime}}},
        {"WINP50A", W50, same,
         {{"0,30 10 好味", "1000,30 14b A12-1/7", "2200,50 10 [A5]", "0,350 11 牛肉麵-大", "2050,350 12 $120", table1,
           "cell 0,0 加辣", "0,1120 9 產地:台灣", "0,1336 9 謝謝光臨", "1800,1336 9 " + kTime}}},
        {"WINP35A", W35, same,
         {{"0,30 10 好味", "1000,30 14b A12-1/7", "~rule \\d+,30-\\d+,30", "0,350 11 牛肉麵-大", "1670,350 12 $120",
           "table <1950;", "cell 0,0 加辣", "0,1150 9 謝謝光臨", "1300,1180 7 " + kTime}}},
        {"XBTP40", XB, [](Args& a) { a.tbl = "A5桌1"; },
         {{"0,30 7 好味", "1000,30 14b A12-1/7", "500,160 8 [A5]", "0,350 11 牛肉麵", table1, "cell 0,0 [大]外帶/加辣",
           "1750,900 10 $120", "0,1150 9 謝謝光臨", "1400,1180 7 " + kTime}}},
        {"WINP40", W40, same,
         {{"0,50 7 A5 " + kTime + "-A12 數1/7", "~rule 0,(\\d+)-2050,\\d+", "~50,\\d+ 12 牛肉麵-大",
           "table <1500|>550;", "cell 0,0 加辣", "cell 0,1 $120", "0,1100 11 謝謝光臨"}}},
        // Count texts without a check number, and the running number.
        {"no check number", TM, [](Args& a) { a.checkNo.clear(); a.total = "7"; a.printed = 1; },
         {{}, {"1000,30 14b 2/7"}}},
        {"WINP40 no check number", W40, [](Args& a) { a.checkNo.clear(); },
         {{"0,50 7 A5 " + kTime + "-"}}},
        // Page breaks: only the document's first label shares its page.
        {"three from the start", W35, [](Args& a) { a.count = 3; },
         {{"1000,30 14b A12-1/7"}, {"1000,30 14b A12-2/7"}, {"1000,30 14b A12-3/7"}}},
        {"two after four", XB, [](Args& a) { a.count = 2; a.printed = 4; },
         {{}, {"1000,30 14b A12-5/7"}, {"1000,30 14b A12-6/7"}}},
        {"WINP40 two after four", W40, [](Args& a) { a.count = 2; a.printed = "4"; },
         {{}, {"0,50 7 A5 " + kTime + "-A12 數5/7"}, {"0,50 7 A5 " + kTime + "-A12 數6/7"}}},
        {"half copies round to even", W50, [](Args& a) { a.count = "2.5"; }, {{"1000,30 14b A12-1/7"}, {"1000,30 14b A12-2/7"}}},
        // The name line is cut at 8 characters, caption included.
        {"7 characters keep the dash", TM, [](Args& a) { a.name = "七個字的菜品名"; }, {{"0,350 11 七個字的菜品名-"}}},
        {"8 characters lose the caption", W40, [](Args& a) { a.name = "八個字的菜品名稱"; },
         {{"~50,\\d+ 12 八個字的菜品名稱"}}},
        // XBTP40: the whole name, smaller as it grows; the caption in the note.
        {"XBTP40 8 characters", XB, [](Args& a) { a.name = "八個字的菜品名稱"; }, {{"0,350 11 八個字的菜品名稱"}}},
        {"XBTP40 9 characters", XB, [](Args& a) { a.name = "九個字的菜品名稱啊"; }, {{"0,350 10 九個字的菜品名稱啊"}}},
        {"XBTP40 11 characters", XB, [](Args& a) { a.name = "十一個字的菜品名稱長長"; },
         {{"0,350 9 十一個字的菜品名稱長長"}}},
        {"XBTP40 no note, no caption", XB, [](Args& a) { a.note.clear(); a.cap.clear(); }, {{"1750,900 10 $120"}},
         {"~table .*", "~cell .*"}},
        {"XBTP40 caption only", XB, [](Args& a) { a.note.clear(); }, {{table1, "cell 0,0 [大]"}}},
        // Note cleaning.
        {"take-out word inside", W35, [](Args& a) { a.note = "/少冰外帶/去冰"; }, {{"cell 0,0 少冰/去冰"}}},
        {"take-out word first", W40, [](Args& a) { a.note = "外帶/去冰"; }, {{"cell 0,0 去冰"}}},
        {"XBTP40 keeps the note", XB, [](Args& a) { a.cap.clear(); a.note = "外帶/去冰"; }, {{"cell 0,0 外帶/去冰"}}},
        // Feet without a shop remark.
        {"TMCOP40 foot", TM, same, {{"1300,1180 7 " + kTime}}, {"~0,1150 .*"}, std::nullopt},
        {"WINP35A foot", W35, same, {{"0,1150 9 A5"}}, {}, std::nullopt},
        {"XBTP40 foot", XB, same, {{"0,1150 9 A5"}}, {}, std::nullopt},
        {"WINP40 foot", W40, same, {{"0,1100 11 [A5]"}}, {}, std::nullopt},
        {"remark stored empty", W35, same, {{"0,1150 9 A5"}}, {}, QString()},
        // Data stay in their cells.
        {"marks in the note", TM, [](Args& a) { a.note = "甜|辣;多"; a.price = "1|2"; },
         {{"cell 0,0 甜|辣;多", "1670,350 12 $1|2"}}, {"~cell 0,1.*", "~cell 1,.*"}},
        {"marks in WINP40's cells", W40, [](Args& a) { a.note = "甜|辣;多"; a.price = "1;2"; },
         {{"cell 0,0 甜|辣;多", "cell 0,1 $1;2"}}, {"~cell 0,2.*", "~cell 1,.*"}},
        // Counts: none drawn, or an error with its box.
        {"no copies", TM, [](Args& a) { a.count = 0; }, {{}}, {"~.+"}},
        {"negative copies", W40, [](Args& a) { a.count = -1; }, {{}}, {"~.+"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LabelWorld t;
        CustName = QStringLiteral("好味");
        if (c.slipRemark) t.param("SlipRemark1", *c.slipRemark);
        t.begin();
        Args a;
        c.tweak(a);
        EXPECT_TRUE(call(t, c.design, a));
        kp::test::expectPages(kp::test::documentView(t.w->vsp()), c.pages, c.absent);
        EXPECT_TRUE(t.env.notifier.boxes.empty());
        EXPECT_EQ(t.w->vsp().FontName(), "新細明體");
    }
    CustName.clear();
}

// A count that is no number or out of the 16-bit range, or a running count
// that is no number, ends the call with a box under the design's name; the
// labels it drew stay in the document, which stays open.
TEST(ShopDesigns, ABadCountIsAnErrorWithItsBox) {
    struct Bad {
        QVariant count;
        QVariant printed;
    };
    const std::vector<Bad> bad = {{"abc", 0}, {70000, 0}, {-32769, 0}, {1, "abc"}, {1, ""}};
    for (D d : {D::TMCOP40, D::WINP50A, D::WINP35A, D::XBTP40, D::WINP40}) {
        for (const Bad& b : bad) {
            SCOPED_TRACE(nameOf(d).toStdString() + " " + b.count.toString().toStdString() + " " +
                         b.printed.toString().toStdString());
            LabelWorld t;
            t.begin();
            ASSERT_TRUE(call(t, d, Args{}));
            Args a;
            a.count = b.count;
            a.printed = b.printed;
            EXPECT_FALSE(call(t, d, a));
            ASSERT_EQ(t.env.notifier.boxes.size(), 1u);
            EXPECT_TRUE(t.env.notifier.boxes[0].prompt.contains("(frmL90_" + nameOf(d) + ")"));
            EXPECT_TRUE(t.w->vsp().IsDocOpen());
            EXPECT_EQ(t.w->vsp().document()->pages.size(), 1u);
            EXPECT_FALSE(t.w->vsp().document()->pages[0].elements.empty());
        }
    }
}

// Every design but WINP50A reads the shop remark afresh and leaves it in the
// renderer for later labels; WINP50A prints the one the renderer loaded.
TEST(ShopDesigns, TheShopRemarkIsReloadedExceptByWINP50A) {
    LabelWorld t;
    t.param("SlipRemark1", "舊的");
    t.begin();
    t.exec("UPDATE xxPARAM SET ParamValue = ' 新的 ' WHERE ParamID = 'SlipRemark1'");
    Args a;
    ASSERT_TRUE(call(t, D::WINP50A, a));
    EXPECT_TRUE(kp::test::documentView(t.w->vsp()).back().contains("0,1336 9 舊的"));
    EXPECT_EQ(t.w->settings().SlipRemark1, "舊的");

    a.printed = 1;
    ASSERT_TRUE(call(t, D::WINP35A, a));
    EXPECT_TRUE(kp::test::documentView(t.w->vsp()).back().contains("0,1150 9 新的"));
    EXPECT_EQ(t.w->settings().SlipRemark1, "新的");

    t.exec("DELETE FROM xxPARAM WHERE ParamID = 'SlipRemark1'");
    a.count = 0;
    ASSERT_TRUE(call(t, D::TMCOP40, a));
    EXPECT_EQ(t.w->settings().SlipRemark1, "");
}

// The rule of WINP35A runs 1950 twips from where the count ends.
TEST(ShopDesigns, WINP35ARuleBeginsWhereTheCountEnds) {
    LabelWorld t;
    t.begin();
    ASSERT_TRUE(call(t, D::WINP35A, Args{}));
    const printdoc::Page& page = t.w->vsp().document()->pages.back();
    const printdoc::TextRun* count = nullptr;
    const printdoc::Rule* rule = nullptr;
    for (const printdoc::Element& e : page.elements) {
        if (const auto* r = std::get_if<printdoc::TextRun>(&e); r && r->text == "A12-1/7") count = r;
        if (const auto* r = std::get_if<printdoc::Rule>(&e)) rule = r;
    }
    ASSERT_TRUE(count && rule);
    EXPECT_EQ(rule->x1, count->x + count->width);
    EXPECT_EQ(rule->x2, rule->x1 + 1950);
    EXPECT_EQ(rule->y1, 30);
    EXPECT_EQ(rule->y2, 30);
}
