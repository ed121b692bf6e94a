// The ticket body as data: each grouping-independent row rule, the add-on
// fold, red rows with their way back to black, page breaks and counts.

#include "render/ticket/ticketrows.h"

#include <gtest/gtest.h>
#include <map>

using namespace kp::render;

namespace {

ItemRow item(QString name, double qty, double amt, QString type = QStringLiteral("IT"), QString remark = {},
             QString cap = {}, double price = 100) {
    ItemRow r;
    r.ItemName = std::move(name);
    r.Qty = qty;
    r.Amt = amt;
    r.ItemType = std::move(type);
    r.Remark = std::move(remark);
    r.PriceCap = std::move(cap);
    r.Price = price;
    r.TypeNo = QStringLiteral("3");
    return r;
}

TicketRowOptions options(QString layout = {}) {
    TicketRowOptions o;
    o.layout = std::move(layout);
    o.title = QStringLiteral("熱炒出菜單-0012");
    o.orderPID = QStringLiteral("A5-0031");
    return o;
}

const ColorSwitchOp kBlack{0, QStringLiteral("8 cpi"), QString(10, u' '), 300};
const ColorSwitchOp kNotice{255, QStringLiteral("8 cpi (RED)"), QStringLiteral("  ..<<通知>>.. "), 0};

std::vector<TableRowOp> tableRows(const TicketBody& b) {
    std::vector<TableRowOp> out;
    for (const auto& op : b.ops)
        if (auto* t = std::get_if<TableRowOp>(&op)) out.push_back(*t);
    return out;
}

}  // namespace

// One row in, its cells out, per layout.
TEST(TicketRows, RowCellsByLayout) {
    struct Case {
        const char* what;
        QString layout;
        ItemRow row;
        QString format;
        QStringList cells;
    };
    const std::vector<Case> cases = {
        {"plain", {}, item("牛肉麵", 2, 240), "<3000|<650", {"牛肉麵", "2"}},
        {"remark", {}, item("牛肉麵", 1, 120, "IT", "不要蔥"), "<3000|<650", {"牛肉麵 -[不要蔥]", "1"}},
        {"order layout amount", "ORDER", item("牛肉麵", 2, 240), "2170|^570|^910", {"牛肉麵", "2", "240"}},
        {"quantity first", "KPAlertQty", item("牛肉麵", 2, 240, "IT", "小辣"), "<650|<3000", {"2", "牛肉麵 <小辣>"}},
        {"quantity first SET", "KPAlertQty", item("套餐", 1, 300, "S1", {}, "SET"), "<650|<3000", {"1 *", "SET*套餐"}},
        {"set part", {}, item("紅茶", 1, 0, "S2", {}, {}, 0), "<3000|<650", {" -紅茶", "1"}},
        {"caption", {}, item("排骨", 1, 120, "IT", {}, "大"), "<3000|<650", {"排骨-大", "1"}},
        {"market price", {}, item("石斑", 1, 880, "IT", {}, "時價", 880), "<3000|<650", {"石斑-時價(880)", "1"}},
        {"small of a named size", {}, item("湯(例)", 1, 60, "IT", {}, "小"), "<3000|<650", {"湯(例)", "1"}},
        {"free item", {}, item("小菜", 1, 0, "IT", {}, {}, 120), "<3000|<650", {"小菜[招]", "1"}},
        {"return", {}, item("豬排飯", -1, -100, "IT", "不要洋蔥"), "<3000|<650", {"豬排飯<不要洋蔥> 退1份", "退"}},
        {"return with caption", "ORDER", item("排骨", -2, -240, "IT", {}, "大"), "2170|^570|^910",
         {"排骨-大 退2大", "退", "-240"}},
        {"return quantity first", "KPAlertQty", item("排骨", -2, -240, "IT", "少飯"), "<650|<3000",
         {"退!", "排骨<少飯> 退2份"}},
        {"rush call", {}, item("炒飯", 0, 0, "IT", {}, {}, 0), "<3000|<650", {"炒飯 0份", "快"}},
        {"rush call quantity first", "KPAlertQty", item("炒飯", 0, 0, "IT", {}, "大"), "<650|<3000", {"快!", "炒飯 0份"}},
        {"mark-up characters are data", {}, item("A|B;C", 1, 10), "<3000|<650", {"A|B;C", "1"}},
        {"fraction", {}, item("滷肉", 1.5, 45), "<3000|<650", {"滷肉", "1.5"}},
    };
    for (const auto& c : cases) {
        const TicketBody b = buildTicketRows({c.row}, options(c.layout), nullptr);
        const auto rows = tableRows(b);
        ASSERT_EQ(rows.size(), 1u) << c.what;
        EXPECT_EQ(rows[0].format, c.format) << c.what;
        EXPECT_EQ(rows[0].cells, c.cells) << c.what;
    }
}

TEST(TicketRows, RedRowsAreEachFollowedByOneBlackSwitch) {
    struct Case {
        const char* what;
        ItemRow row;
        TicketRowOptions opt;
        std::vector<ColorSwitchOp> before;
    };
    TicketRowOptions red2 = options();
    red2.KPItemRed2 = QStringLiteral("Y");
    TicketRowOptions change = options();
    change.KPChangeItemRed = QStringLiteral("Y");
    const ColorSwitchOp bang{255, QStringLiteral("8 cpi (RED)"), QString(10, u' '), 250};
    const ColorSwitchOp qtyRed{255, QStringLiteral("8 cpi (RED)"), QString(8, u' '), 300};
    const ColorSwitchOp changed{255, QStringLiteral("8 cpi (RED)"), QStringLiteral("  ..<<換菜>>.. "), 0};
    const std::vector<Case> cases = {
        {"return notice", item("排骨", -2, -240), options(), {kNotice}},
        {"!R name", item("紅燒魚!R", 1, 300), options(), {bang}},
        {"!R wins over quantity red", item("紅燒魚!R", 3, 900), red2, {bang}},
        {"quantity above 1", item("水餃", 2, 100), red2, {qtyRed}},
        {"changed dish", item("青菜", 1, 0, "IT", {}, "[換]"), change, {changed}},
        {"changed and returned: two notices, one way back", item("青菜", -1, 0, "IT", {}, "[換]"), change,
         {changed, kNotice}},
    };
    for (const auto& c : cases) {
        const TicketBody b = buildTicketRows({c.row}, c.opt, nullptr);
        ASSERT_EQ(b.ops.size(), c.before.size() + 2) << c.what;
        for (std::size_t i = 0; i < c.before.size(); ++i)
            EXPECT_EQ(std::get<ColorSwitchOp>(b.ops[i]), c.before[i]) << c.what;
        EXPECT_TRUE(std::holds_alternative<TableRowOp>(b.ops[c.before.size()])) << c.what;
        EXPECT_EQ(std::get<ColorSwitchOp>(b.ops.back()), kBlack) << c.what;
    }
    // Without the switches nothing turns red.
    for (const auto& r : {item("水餃", 2, 100), item("青菜", 1, 0, "IT", {}, "[換]")})
        EXPECT_EQ(buildTicketRows({r}, options(), nullptr).ops.size(), 1u);
}

TEST(TicketRows, AddOnsFoldIntoOneLineOrOneLineEach) {
    const std::vector<ItemRow> rows = {item("牛肉麵", 1, 120), item("加蛋", 1, 10, "A1"),
                                       item("加麵", 2, 20, "AN", "少鹽"), item("加飯", 1, 10, "T1"),
                                       item("滷蛋", 1, 15)};
    TicketBody b = buildTicketRows(rows, options(), nullptr);
    auto t = tableRows(b);
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[1], (TableRowOp{"<150|<3400|100", {"", "-加蛋 加麵*2-少鹽 加飯 ", ""}}));
    EXPECT_EQ(t[2].cells.front(), "滷蛋");
    EXPECT_EQ(b.itemCount, 2);
    EXPECT_EQ(b.qtyTotal, 2);

    TicketRowOptions each = options();
    each.KPSlipA1Line = QStringLiteral("Y");
    t = tableRows(buildTicketRows(rows, each, nullptr));
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(t[1], (TableRowOp{"<200|<3100|350", {"", "-加蛋 ", ""}}));
    EXPECT_EQ(t[2], (TableRowOp{"<200|<3100|350", {"", "-加麵*2-少鹽 ", ""}}));
    EXPECT_EQ(t[3], (TableRowOp{"<200|<3100|350", {"", "-加飯 ", ""}}));
}

// The first rows of the round, add-ons whose dish went earlier: the first
// is a row of its own, the next listed under it. The add-ons of a held-back
// dish, behind a rule row too, wait with it.
TEST(TicketRows, AnAddOnNoItemTookPrintsAsItsOwnUncountedRow) {
    TicketRowOptions fire = options();
    fire.KPFire = QStringLiteral("Y");
    const TicketBody b = buildTicketRows({item("加蛋", 1, 10, "A1"), item("加麵", 1, 10, "A1")}, fire, nullptr);
    const auto t = tableRows(b);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].cells, (QStringList{" -(加蛋)", "1"}));
    EXPECT_EQ(t[1].cells, (QStringList{"", "-加麵 ", ""}));
    EXPECT_EQ(b.itemCount, 0);
    EXPECT_EQ(b.qtyTotal, 0);

    const TicketBody held = buildTicketRows({item("牛排", 1, 500, "IT", "^等通知"), item("加蛋", 1, 10, "A1"),
                                             item("------", 0, 0), item("去醬", -1, 0, "T1"), item("湯", 1, 30)},
                                            fire, nullptr);
    EXPECT_EQ(held.ops, (std::vector<TicketOp>{RuleRowOp{}, TableRowOp{"<3000|<650", {"湯", "1"}}}));
}

// A taste or add-on of 0 that no row took (its dish went in an earlier
// round, or stands above a rule or held-back row) is no rush call: it reads
// on the add-on line as under a dish, remark included, in every layout, and
// counts as a row of 0. It takes no add-on after it: a negative one is
// still a return, a positive one its own row, as on their strips.
TEST(TicketRows, AnAddOnOfNoQuantityNoItemTookReadsAsUnderItsDish) {
    struct Case {
        const char* what;
        std::vector<ItemRow> rows;
        QString layout;
        QString CustApp;
        std::vector<TicketOp> ops;
        int itemCount;
    };
    const ItemRow taste = item("去冰", 0, 0, "T1", "少一點", {}, 0);
    const ItemRow pearls = item("加珍珠", 1, 10, "A1", {}, {}, 10);
    const TableRowOp line{"<150|<3400|100", {"", "-去冰-少一點 ", ""}};
    const TableRowOp pearlsRow{"<3000|<650", {" -(加珍珠)", "1"}};
    const std::vector<Case> cases = {
        {"opening the round", {taste, pearls}, {}, {}, {line, pearlsRow}, -1},
        {"quantity first", {taste}, "KPAlertQty", {}, {line}, -1},
        {"with amounts", {taste}, "ORDER", {}, {line}, -1},
        {"numbered rows", {taste}, {}, "FALMO", {line}, -1},
        {"two in a row: a line each",
         {item("少冰", 0, 0, "TN", {}, {}, 0), item("加蛋", 0, 0, "AN", {}, {}, 0)},
         {},
         {},
         {TableRowOp{"<150|<3400|100", {"", "-少冰 ", ""}}, TableRowOp{"<150|<3400|100", {"", "-加蛋 ", ""}}},
         -2},
        {"below a rule row, before a negative add-on",
         {item("排骨", -1, -120), item("------", 0, 0), taste, item("加蒜", -1, -10, "A1")},
         {},
         {},
         {kNotice, TableRowOp{"<3000|<650", {"排骨 退1份", "退"}}, kBlack, RuleRowOp{}, line, kNotice,
          TableRowOp{"<3000|<650", {" -(加蒜) 退1份", "退"}}, kBlack},
         -1 + (1 - 1) - 1},
        // Under an ordered dish the same rows read as its taste and a
        // negative add-on: its signed quantity, no notice, no red, in every
        // layout, counted as today.
        {"below a rule row under an ordered dish",
         {item("排骨", 1, 120), item("------", 0, 0), taste, item("加蒜", -1, -10, "A1")},
         {},
         {},
         {TableRowOp{"<3000|<650", {"排骨", "1"}}, RuleRowOp{}, line, TableRowOp{"<3000|<650", {" -(加蒜)", "-1"}}},
         1 - 1 - 1},
        {"a negative add-on, quantity first",
         {item("排骨", 1, 120), item("---", 0, 0), item("加蒜", -1, -10, "A1", "少")},
         "KPAlertQty",
         {},
         {TableRowOp{"<650|<3000", {"1", "排骨"}}, PageBreakOp{"熱炒出菜單-0012  A5-0031 (續)"}, TableRowOp{"<650|<3000", {"-1", " -(加蒜) <少>"}}},
         0},
        {"a negative add-on, with amounts",
         {item("排骨", 1, 120), item("------", 0, 0), item("加蒜", -1, -10, "A1")},
         "ORDER",
         {},
         {TableRowOp{"2170|^570|^910", {"排骨", "1", "120"}}, RuleRowOp{}, TableRowOp{"2170|^570|^910", {" -(加蒜)", "-1", "-10"}}},
         0},
        {"a positive one is its own row", {item("加辣", 1, 10, "A1")}, {}, {}, {TableRowOp{"<3000|<650", {" -(加辣)", "1"}}}, 0},
        // After an add-on printed on its own, a negative one has no dish of
        // the round either: it takes back an extra, a return as on its strip,
        // while a positive or empty one is still listed under it.
        {"a cancelled extra after a positive one",
         {item("加辣", 1, 10, "A1"), item("加蒜", -1, -10, "A1"), item("少鹽", 0, 0, "T1")},
         {},
         {},
         {TableRowOp{"<3000|<650", {" -(加辣)", "1"}}, kNotice, TableRowOp{"<3000|<650", {" -(加蒜) 退1份", "退"}}, kBlack,
          TableRowOp{"<150|<3400|100", {"", "-少鹽 ", ""}}},
         -1},
        {"after a positive one, an empty one is listed under it",
         {item("加辣", 1, 10, "A1"), item("少鹽", 0, 0, "T1"), item("加蒜", -1, -10, "A1")},
         {},
         {},
         {TableRowOp{"<3000|<650", {" -(加辣)", "1"}}, TableRowOp{"<150|<3400|100", {"", "-少鹽 ", ""}}, kNotice,
          TableRowOp{"<3000|<650", {" -(加蒜) 退1份", "退"}}, kBlack},
         -1},
    };
    for (const auto& c : cases) {
        TicketRowOptions o = options(c.layout);
        o.CustApp = c.CustApp;
        const TicketBody b = buildTicketRows(c.rows, o, nullptr);
        EXPECT_EQ(b.ops, c.ops) << c.what;
        EXPECT_EQ(b.itemCount, c.itemCount) << c.what;
    }
    // One line each: the same line in that form.
    TicketRowOptions each = options();
    each.KPSlipA1Line = QStringLiteral("Y");
    EXPECT_EQ(tableRows(buildTicketRows({taste}, each, nullptr)),
              (std::vector<TableRowOp>{{"<200|<3100|350", {"", "-去冰-少一點 ", ""}}}));
}

// A sorted or grouped ticket reads each add-on as the rows in list order
// say and folds it only under its own dish: a taste taken off an ordered
// dish sorted away from it is a negative add-on, not a return; a garlic of
// a returned dish sorted right after another dish is its return, not that
// dish's.
TEST(TicketRows, SortedRowsReadEachAddOnFromTheListOrder) {
    const ItemRow ribs = item("排骨飯", 1, 90);
    const ItemRow sauce = item("去醬", -1, 0, "T1", {}, {}, 0);
    const ItemRow rice = item("炒飯", -1, -80);
    const ItemRow garlic = item("加蒜", -1, -10, "A1");
    TicketRowOptions o = options();
    o.listOrder = std::vector<ItemRow>{ribs, sauce, rice, garlic};
    const TicketBody b = buildTicketRows({ribs, garlic, sauce, rice}, o, nullptr);
    EXPECT_EQ(b.ops, (std::vector<TicketOp>{TableRowOp{"<3000|<650", {"排骨飯", "1"}}, kNotice,
                                            TableRowOp{"<3000|<650", {" -(加蒜) 退1份", "退"}}, kBlack,
                                            TableRowOp{"<3000|<650", {" -(去醬)", "-1"}}, kNotice,
                                            TableRowOp{"<3000|<650", {"炒飯 退1份", "退"}}, kBlack}));
}

TEST(TicketRows, HeldBackPageBreakAndRuleRowsPrintNoItemAndCountNowhere) {
    TicketRowOptions o = options();
    o.KPFire = QStringLiteral("Y");
    o.CustApp = QStringLiteral("FALMO");
    const std::vector<ItemRow> rows = {item("滷肉飯", 1, 50),  item("牛排", 1, 500, "IT", "^等通知"),
                                       item("---", 0, 0),      item("------", 0, 0),
                                       item("魚湯", 2, 160)};
    const TicketBody b = buildTicketRows(rows, o, nullptr);
    ASSERT_EQ(b.ops.size(), 4u);
    EXPECT_EQ(std::get<TableRowOp>(b.ops[0]).cells.front(), "01.滷肉飯");
    EXPECT_EQ(std::get<PageBreakOp>(b.ops[1]).continuation, "熱炒出菜單-0012  A5-0031 (續)");
    EXPECT_TRUE(std::holds_alternative<RuleRowOp>(b.ops[2]));
    EXPECT_EQ(std::get<TableRowOp>(b.ops[3]).cells.front(), "02.魚湯");
    EXPECT_EQ(b.itemCount, 2);
    EXPECT_EQ(b.qtyTotal, 3);

    // Without KPFire the "^" remark is an ordinary remark.
    o.KPFire.clear();
    EXPECT_EQ(tableRows(buildTicketRows({rows[1]}, o, nullptr))[0].cells.front(), "01.牛排 -[^等通知]");
}

TEST(TicketRows, CountsAndTotals) {
    // A printed row of quantity 0 or less counts down (an add-on printed as
    // its own row too), and the quantity total keeps the sign of returns.
    const TicketBody b = buildTicketRows(
        {item("加蛋", -1, -10, "A1"), item("排骨", -2, -240), item("炒飯", 0, 0), item("魚湯", 3, 300)}, options(),
        nullptr);
    EXPECT_EQ(b.itemCount, -1 + (1 - 1) + (1 - 1) + 1);
    EXPECT_EQ(b.qtyTotal, 1);
}

TEST(TicketRows, FreeRemarkOfOneCustomer) {
    TicketRowOptions zr = options();
    zr.CustApp = QStringLiteral("ZR");
    zr.freeRemark = QStringLiteral("Y");
    const auto t = tableRows(buildTicketRows({item("冰茶", 1, 0, "IT", "加辣*少冰", {}, 120)}, zr, nullptr));
    EXPECT_EQ(t[0].cells.front(), "冰茶 -[*少冰]");
    zr.freeRemark.clear();
    EXPECT_EQ(tableRows(buildTicketRows({item("冰茶", 1, 0, "IT", "加辣*少冰", {}, 120)}, zr, nullptr))[0].cells.front(),
              "冰茶 -[加辣*少冰]");
}

namespace {

// A menu of (type number, name) -> info; byName takes the lowest type number.
class FakeMenu final : public MenuLookup {
public:
    std::map<std::pair<double, QString>, MenuItemInfo> items;
    QStringList asked;
    std::optional<MenuItemInfo> byName(const QString& n) override {
        asked << "name:" + n;
        for (const auto& [k, v] : items)
            if (k.second == n) return v;
        return std::nullopt;
    }
    std::optional<MenuItemInfo> byType(double t, const QString& n) override {
        asked << QStringLiteral("type:%1:").arg(t) + n;
        auto it = items.find({t, n});
        if (it == items.end()) return std::nullopt;
        return it->second;
    }
};

}  // namespace

TEST(TicketRows, MenuLookups) {
    FakeMenu menu;
    menu.items[{3, "牛肉麵"}] = {"紅燒牛麵", "B12"};
    menu.items[{0, "紅茶"}] = {"冰紅", ""};
    menu.items[{3, "滷蛋"}] = {"123", ""};
    TicketRowOptions o = options();
    o.KPPrintMenuRemark = QStringLiteral("Y");
    auto first = [&](const ItemRow& r, const TicketRowOptions& opt) {
        return tableRows(buildTicketRows({r}, opt, &menu))[0].cells.front();
    };
    EXPECT_EQ(first(item("牛肉麵", 1, 1), o), "紅燒牛麵");
    EXPECT_EQ(first(item("紅茶", 1, 0, "S2", {}, {}, 0), o), " -冰紅");  // set part: by name
    EXPECT_EQ(first(item("滷蛋", 1, 1), o), "滷蛋");                    // a numeric remark is no name
    o.KPPrintItemCode = QStringLiteral("Y");
    EXPECT_EQ(first(item("牛肉麵", 1, 1), o), "B12");  // the later look-up wins

    // Mode "G" searches with type number 0; a non-numeric type number, or
    // none (modes "II" and "NAME"), makes no type look-up.
    menu.asked.clear();
    TicketRowOptions g = o;
    g.sortMode = QStringLiteral("G");
    first(item("牛肉麵", 1, 1), g);
    EXPECT_EQ(menu.asked, (QStringList{"type:0:牛肉麵", "type:0:牛肉麵"}));
    menu.asked.clear();
    ItemRow noType = item("牛肉麵", 1, 1);
    noType.TypeNo.reset();
    EXPECT_EQ(first(noType, o), "牛肉麵");
    ItemRow badType = item("牛肉麵", 1, 1);
    badType.TypeNo = QStringLiteral("3; DROP TABLE MENUITEM");
    EXPECT_EQ(first(badType, o), "牛肉麵");
    EXPECT_TRUE(menu.asked.isEmpty());
}
