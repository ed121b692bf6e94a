// Item strips on their own: the ticket renderer over a fresh POS database,
// a strip called on the round's rows positioned on one item, the recording
// back end.

#include "stripworld.h"

#include "foundation/dbconnect.h"
#include "foundation/globals.h"
#include "render/strips/addonfolding.h"
#include "platform/os/program.h"
#include "platform/text/cp950.h"
#include "platform/text/numbers.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace kp;
using kp::test::DbKind;
using kp::test::StripWorld;
using kp::test::TicketWorld;



// The header line: department, number, table label and the key the settings
// choose; a unit strip carries its unit and shows quantity 1.
TEST(StripStandard, HeaderLine) {
    struct Case {
        const char* name;
        std::function<void(StripWorld&)> setUp;
        int split;
        QString tblName;
        QString line;
    };
    const std::vector<Case> cases = {
        {"whole", {}, 0, "A5", "湯品 0012  A5-0031"},
        {"unit 2", {}, 2, "A5", "湯品 0012-2  A5-0031"},
        {"HideTimeMark P", [](StripWorld&) { HideTimeMark = "P"; }, 0, "A5", "湯品 0012  A5"},
        {"chkNoSeqNo", [](StripWorld& t) { t.registry("chkNoSeqNo", "Y"); }, 0, "A5", "湯品 0012  A5"},
        {"KPItemNoSeqIN table", [](StripWorld& t) { t.param("KPItemNoSeqIN", "Y"); }, 0, "A5", "湯品 0012  A5"},
        {"KPItemNoSeqIN take-out", [](StripWorld& t) { t.param("KPItemNoSeqIN", "Y"); }, 0, "外帶3", "湯品 0012  A5-0031"},
        {"table label", [](StripWorld&) { CustName = "碧波湖畔"; }, 0, "A5", "湯品 0012 桌號 A5-0031"},
        // Too long for the strip: it wraps at the edge, the number whole.
        {"ZENTO", [](StripWorld&) { CustApp = "ZENTO"; CustName = "碧波湖畔"; }, 0, "A5", "湯品 0012  桌號:A5 單號:\n0031"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StripWorld t;
        if (c.setUp) c.setUp(t);
        t.item("牛肉麵", 2, 240, {{"TblName", c.tblName}});
        ASSERT_TRUE(t.strip(0, "0012", c.split));
        const QStringList expected = c.line.split(u'\n');
        ASSERT_GE(t.lines().size(), expected.size() + 1);
        for (qsizetype i = 0; i < expected.size(); ++i) EXPECT_EQ(t.lines()[i + 1], "black " + expected[i]);
        EXPECT_EQ(t.cells().value(0), c.split ? "牛肉麵|1" : "牛肉麵|2");
        EXPECT_EQ(t.errorLog(), "");
    }
    CustApp.clear();
    CustName.clear();
}

// ZENTO prints order and serving time (none for department K3), and its
// strips drop the table label for the rest of the process.
TEST(StripStandard, ZentoTimes) {
    struct Case {
        QString orderTime;
        QString dept;
        QStringList times;
        bool error;
    };
    const std::vector<Case> cases = {
        {"12:50:00", "HOT", {"點餐時間: 12:50:00", "出餐時間: 13:05:00"}, false},
        {"23:50:00", "HOT", {"點餐時間: 23:50:00", "出餐時間: 00:05:00"}, false},
        {"12:50:00", "K3", {"點餐時間: 12:50:00"}, false},
        {"中午", "HOT", {"點餐時間: 中午"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orderTime.toStdString() + " " + c.dept.toStdString());
        StripWorld t;
        CustApp = "ZENTO";
        CustName = "碧波湖畔";
        t.item("牛肉麵", 1, 120, {{"OrderTime", c.orderTime}, {"RefKPType", c.dept}});
        ASSERT_TRUE(t.strip(0));
        EXPECT_EQ(t.lines().mid(2, c.times.size() + 1).join('\n'), "black " + c.times.join("\nblack ") + "\ncell 牛肉麵|1");
        EXPECT_EQ(t.w->KPortTableLabel(), "");
        EXPECT_EQ(t.errorLog().contains("處理程序: (PrintKPortShortSize)"), c.error);
        CustApp.clear();
        CustName.clear();
    }
}

// The item row's marks, in the order the strip applies them.
TEST(StripStandard, ItemRowMarks) {
    struct Case {
        const char* name;
        double qty;
        QVariantMap row;
        std::function<void(StripWorld&)> setUp;
        QString cells;
    };
    const std::vector<Case> cases = {
        {"return", -1, {{"Remark", "少辣"}}, {}, "[退]排骨  <少辣> -1|[退]"},
        {"rush", 0, {{"Remark", "先上"}}, {}, "[快]排骨 <先上>|快上"},
        {"quantity first", 2, {{"PriceCap", "大"}},
         [](StripWorld& t) { t.param("KPAlertQty", "Y"); t.param("KPPriceCapTail", "Y"); }, "2大|排骨"},
        {"caption tail", 2, {{"PriceCap", "大"}}, [](StripWorld& t) { t.param("KPPriceCapTail", "Y"); }, "排骨|2大"},
        {"caption joined", 1, {{"PriceCap", "大"}}, {}, "排骨-大|1"},
        {"caption dropped", 1, {{"ItemName", "炒飯(大)"}, {"PriceCap", "小"}}, {}, "炒飯(大)|1"},
        {"caption of a sized name", 1, {{"ItemName", "炒飯(大)"}, {"PriceCap", "大"}}, {}, "炒飯(大)-大|1"},
        {"market price", 1, {{"PriceCap", "時價"}, {"Price", 380}}, {}, "排骨-時價(380)|1"},
        {"KPPrintPrice", 1, {{"Price", 120}}, [](StripWorld&) { KPPrintPrice = "Y"; }, "排骨(120)|1"},
        {"free", 1, {{"Amt", 0}, {"DelMark", "f"}}, {}, "排骨[招待]|1"},
        {"not free", 1, {{"DelMark", "f"}}, {}, "排骨|1"},
        {"numeric menu remark", 1, {}, [](StripWorld& t) { t.param("KPPrintMenuRemark", "Y"); }, "排骨123|1"},
        {"item code", 1, {}, [](StripWorld&) { KPPrintItemCode = "Y"; }, "P77|1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StripWorld t;
        if (c.setUp) c.setUp(t);
        t.insert("MENUITEM", {{"TypeNo", 3}, {"ItemName", "排骨"}, {"Remark", "123"}, {"ItemCode", "P77"}});
        QVariantMap row = c.row;
        const QString name = row.take("ItemName").toString();
        t.item(name.isEmpty() ? "排骨" : name, c.qty, row.value("Amt", 120).toDouble(), row);
        ASSERT_TRUE(t.strip(0));
        EXPECT_EQ(t.cells().value(0), c.cells);
        EXPECT_EQ(t.errorLog(), "");
        KPPrintPrice.clear();
        KPPrintItemCode = "N";
    }
}

// Data that looks like table mark-up prints as itself.
TEST(StripStandard, MarkupInDataPrintsAsItself) {
    StripWorld t;
    t.item("A|B;C", 1, 10, {{"Remark", "x;y"}});
    t.item("D|E", 1, 0, {{"ItemType", "A1"}});
    ASSERT_TRUE(t.strip(0));
    EXPECT_TRUE(t.dump().contains(R"(cell 0.0 )")) << t.dump().toStdString();
    EXPECT_TRUE(t.dump().contains(R"("A|B;C <x;y>")"));
    EXPECT_TRUE(t.dump().contains(R"("/D|E")"));
}

namespace {

// An item with two add-ons and the next item.
void itemWithAddOns(StripWorld& t, double itemQty = 2, double firstAddOnQty = 2) {
    t.item("牛肉麵", itemQty, 240);
    t.item("加蛋", firstAddOnQty, 20, {{"ItemType", "A1"}, {"Remark", "分開"}});
    t.item("去冰", 1, 0, {{"ItemType", "TN"}});
    t.item("紅茶", 1, 30);
}

QString addOnCell(const StripWorld& t) {
    for (const QString& c : t.cells())
        if (c.startsWith(u'|')) return c.mid(1);
    return {};
}

}  // namespace

// Folding: joined or one per line, stopping at the next item or at the end
// of the rows; the recordset is left where the folding stopped.
TEST(StripStandard, Folding) {
    struct Case {
        const char* name;
        int index;
        QString sno;
        QString oneLine;
        QString addOns;
        QString at;
        QString folded;  // the rows the strip tells the driving it carries
    };
    const std::vector<Case> cases = {
        {"joined", 0, "0012", "N", "/加蛋*2-分開/去冰", "去冰", "2 加蛋 去冰"},
        {"one per line", 0, "0012", "Y", "加蛋*2 -分開\\r\\n去冰 ", "去冰", "2 加蛋 去冰"},
        {"last row", 3, "0012", "N", "", "紅茶", "0 "},
        {"add-on as item", 1, "0012", "N", "", "加蛋", "0 "},
        {"reprint", 0, "補0007", "N", "/加蛋*2-分開/去冰", "去冰", "2 加蛋 去冰"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StripWorld t;
        t.param("KPSlipA1Line", c.oneLine);
        itemWithAddOns(t);
        ASSERT_TRUE(t.strip(c.index, c.sno));
        EXPECT_EQ(addOnCell(t).toStdString(), c.addOns.toStdString());
        EXPECT_EQ(t.at, c.at);
        EXPECT_EQ(t.folded(), c.folded);
        // The strip marks nothing itself.
        EXPECT_EQ(t.mark("加蛋") + ' ' + t.mark("去冰") + ' ' + t.mark("紅茶"), "  ");
        EXPECT_EQ(t.errorLog(), "");
    }
}

// The forms later strips fold with: the quantity marked by its absolute
// value, and one line each beginning with "-".
TEST(StripKit, FoldForms) {
    struct Case {
        const char* name;
        render::FoldForm form;
        QString text;
    };
    const std::vector<Case> cases = {
        {"absolute quantity", {false, std::nullopt, true, false}, "/加蛋*-2-分開/去冰"},
        {"above 1 only", {false, std::nullopt, false, false}, "/加蛋-分開/去冰"},
        {"each line with a dash", {true, std::nullopt, true, true}, "-加蛋*-2 -分開\r\n-去冰 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StripWorld t;
        itemWithAddOns(t, 2, -2);
        db::Recordset rs = requireCN().query(QStringLiteral("SELECT * FROM ORDERI ORDER BY ListNo"));
        const render::FoldResult r = render::foldAddOns(rs, c.form, {}, QStringLiteral("PrintKPortShortSize"));
        EXPECT_EQ(r.text.toStdString(), c.text.toStdString());
        EXPECT_EQ(r.folded, 2);
    }
}

// A rush call folds nothing and stays on its row.
TEST(StripStandard, RushRowFoldsNothing) {
    StripWorld t;
    t.item("牛肉麵", 0, 0);
    t.item("加蛋", 1, 0, {{"ItemType", "A1"}});
    ASSERT_TRUE(t.strip(0));
    EXPECT_EQ(t.cells(), QStringList{"[快]牛肉麵|快上"});
    EXPECT_EQ(t.at, "牛肉麵");
    EXPECT_EQ(t.folded(), "0 ");
}

// Rows without RNo (as the grouped pass's rows): add-ons are folded and
// printed, none is handed to the driving to mark, and no column is missing.
TEST(StripStandard, RowsWithoutRNoMarkNothing) {
    StripWorld t;
    itemWithAddOns(t);
    ASSERT_TRUE(t.strip(0, "0012", 0,
                        "SELECT ItemName, ItemType, Sum(Qty) AS Qty, Sum(Amt) AS Amt, Price, PriceCap, Remark, TypeNo,"
                        " RefKPType, OrderUserID, OrderTime, ListNo, Max(OrderPID) AS OrderPID,"
                        " Max(TblName) AS TblName, DelMark FROM ORDERI"
                        " GROUP BY ItemName, ItemType, Price, PriceCap, Remark, TypeNo, RefKPType, OrderUserID,"
                        " OrderTime, ListNo, DelMark ORDER BY ListNo"));
    EXPECT_EQ(addOnCell(t), "/加蛋*2-分開/去冰");
    EXPECT_EQ(t.folded(), "2 ");
    EXPECT_EQ(t.lines().value(1), "black 湯品 0012  A5-0031");
    EXPECT_EQ(t.errorLog(), "");
}

// Red: the whole strip under chkPrintKPItemRED, the table line after it
// black; a return turns red after the header and back to black after the
// footer.
TEST(StripStandard, RedAndBack) {
    struct Case {
        const char* name;
        bool redSwitch;
        double qty;
        QStringList lines;
        QString itemCell;
    };
    const std::vector<Case> cases = {
        {"red strip", true, 1,
         {"page", "red <RED>", "red 湯品 0012  A5-0031", "red  點單: S01          印單時間:14:05:09",
          "cell 牛肉麵|1", "line", "line", "red  (2024/03/15)  [客數: 4]", "black  ", "black    桌: A5",
          "none C", "buzzer"}, "牛肉麵"},
        {"return", false, -1,
         {"page", "black 湯品 0012  A5-0031", "red  ", "red  點單: S01          印單時間:14:05:09",
          "cell [退]牛肉麵  -1|[退]", "line", "line", "red  (2024/03/15)  [客數: 4]", "black  ",
          "black    桌: A5", "none C", "buzzer"}, "[退]牛肉麵  -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StripWorld t;
        if (c.redSwitch) t.registry("chkPrintKPItemRED", "Y");
        t.param("KPAddTblName", "Y");
        t.item("牛肉麵", c.qty, 120 * c.qty, {{"TblName", "A5"}});
        ASSERT_TRUE(t.strip(0));
        EXPECT_EQ(t.lines().join('\n').toStdString(), c.lines.join('\n').toStdString());
        EXPECT_TRUE(t.dump().contains("bold red \"" + c.itemCell + '"')) << t.dump().toStdString();
    }
}

// The minimum length puts the footer down; the buzzer sounds once per job;
// with LogMode the strip's title goes to the printer's log.
TEST(StripStandard, LengthBuzzerAndJobLog) {
    StripWorld t;
    os::setProgramPathForTesting(t.env.path("kitchenprint"));
    t.param("KPSlipMinLen", "5000");
    t.param("LogMode", "Y");
    t.item("牛肉麵", 1, 120);
    ASSERT_TRUE(t.strip(0));
    EXPECT_TRUE(t.dump().contains(R"(text 0,5000 )")) << t.dump().toStdString();
    EXPECT_TRUE(t.lines().contains("buzzer"));
    EXPECT_TRUE(t.w->job().KPortBellDone);
    ASSERT_TRUE(t.strip(0, "0013"));
    EXPECT_FALSE(t.lines().contains("buzzer"));
    EXPECT_EQ(t.jobDumps().size(), 2);
    EXPECT_EQ(text::fromAnsi(kp::test::readBytes(t.env.path("K1.log"))),
              "2024-03-07 14:05:09 => [出單機_K1][部門_湯品][桌次_A5-0031] 菜條號: 0012\r\n"
              "2024-03-07 14:05:09 => [出單機_K1][部門_湯品][桌次_A5-0031] 菜條號: 0013\r\n");
    EXPECT_EQ(t.w->vsp().DocName(), os::programName());
    os::setProgramPathForTesting({});
}

// A strip that cannot reach its printer says so, still steps over its
// add-ons (the driving leaves them unmarked), leaves no open document, and
// the next strip prints.
TEST(StripStandard, RefusedJob) {
    StripWorld t;
    itemWithAddOns(t);
    t.w->Load();
    t.w->vsp().setDevice("K1");
    QDir(t.env.path("printers/K1")).removeRecursively();
    db::Recordset rs = requireCN().query("SELECT * FROM ORDERI ORDER BY ListNo");
    EXPECT_FALSE(t.w->PrintKPortShortSize(rs, "0012", 0, "4", "湯品"));
    EXPECT_EQ(rs.field("ItemName").text(), "去冰");
    EXPECT_EQ(t.folded(), "2 加蛋 去冰");
    EXPECT_FALSE(t.w->vsp().IsDocOpen());
    EXPECT_EQ(t.errorLog().count("處理程序: (PrintKPortShortSize)"), 1);

    QDir().mkpath(t.env.path("printers/K1"));
    ASSERT_TRUE(t.strip(3, "0013"));
    EXPECT_EQ(t.jobDumps().size(), 1);
    EXPECT_EQ(t.linesOf(t.jobDumps().value(0)).value(1), "black 湯品 0013  A5-0031");
}

namespace {

// Which layout printed the last strip, told by what only it prints.
QString layoutOf(const StripWorld& t) {
    const QStringList lines = t.lines();
    if (t.runs().contains("table ^1900|^1900;")) return "QV";
    if (lines.contains("black    桌: A5    客數: 4")) return "RXT";
    if (lines.value(1) == "red A5") return "WK";
    if (lines.value(2) == "red A5") return "2018";
    if (lines.value(1).contains("湯品-0012")) return "listing";
    if (lines.value(1).contains("湯品 0012")) return "standard";
    return lines.join('\n');
}

}  // namespace

// The hand-off: MELVO over WK over RXT over the listing strip; the QV strip
// for the QV department of the customer QV, from the standard and the
// listing strip, never from the customer layouts.
TEST(StripListing, HandOff) {
    struct Case {
        const char* name;
        QString a1ps, custApp, custStyle, dept;
        QString layout;
    };
    const std::vector<Case> cases = {
        {"standard", "N", "", "", "HOT", "standard"},
        {"listing", "Y", "", "", "HOT", "listing"},
        {"KP_VD", "N", "KP_VD", "", "HOT", "listing"},
        {"MELVO over all", "Y", "MELVO", "RXT", "QV", "2018"},
        {"WK over RXT", "Y", "WK", "RXT", "HOT", "WK"},
        {"RXT over listing", "Y", "", "RXT", "HOT", "RXT"},
        {"QV", "N", "QV", "", "QV", "QV"},
        {"QV under listing", "Y", "QV", "", "QV", "QV"},
        {"QV customer, other department", "N", "QV", "", "HOT", "standard"},
        {"QV department, other customer", "N", "", "", "QV", "standard"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StripWorld t;
        CustApp = c.custApp;
        t.param("KP_A1PS", c.a1ps);
        if (!c.custStyle.isEmpty()) t.param("KPCustStyle", c.custStyle);
        t.item("牛肉麵", 1, 120, {{"RefKPType", c.dept}, {"TblName", "A5"}});
        ASSERT_TRUE(t.strip(0));
        EXPECT_EQ(layoutOf(t).toStdString(), c.layout.toStdString());
        EXPECT_EQ(t.jobDumps().size(), 1);
        EXPECT_EQ(t.errorLog(), "");
        CustApp.clear();
    }
}

namespace {

class ListingStrip : public ::testing::TestWithParam<DbKind> {
protected:
    void SetUp() override { KP_REQUIRE_DB_KIND(GetParam()); }
};

}  // namespace

// The listing strip lists the add-ons (one with the item's own quantity
// without it), tells the driving which rows it carries, and returns on the
// item row: also from the end of the rows and on the first row. A unit
// strip lists its unit's share.
TEST_P(ListingStrip, ListsAndReturnsOnTheItem) {
    struct Case {
        const char* name;
        QString oneLine;
        int split;
        bool nextItem;
        QString row;
        QString addOns;
    };
    const std::vector<Case> cases = {
        {"joined, next item", "N", 0, true, "牛肉麵|2", "/加蛋 -分開/去冰*3"},
        {"joined, end of rows", "N", 0, false, "牛肉麵|2", "/加蛋 -分開/去冰*3"},
        {"unit strip", "N", 2, true, "牛肉麵|1", "/加蛋-分開/去冰"},
        {"one per line", "Y", 0, true, "牛肉麵|2", "加蛋*2 -分開\\r\\n去冰*3 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StripWorld t(GetParam());
        t.param("KP_A1PS", "Y");
        t.param("KPSlipA1Line", c.oneLine);
        t.item("牛肉麵", 2, 240);
        t.item("加蛋", 2, 20, {{"ItemType", "A1"}, {"Remark", "分開"}});
        t.item("去冰", 3, 0, {{"ItemType", "AN"}});
        if (c.nextItem) t.item("紅茶", 1, 30);
        ASSERT_TRUE(t.strip(0, "0012", c.split));
        EXPECT_EQ(t.cells().value(0), c.row);
        EXPECT_EQ(addOnCell(t).toStdString(), c.addOns.toStdString());
        EXPECT_EQ(t.at, "牛肉麵");
        EXPECT_EQ(t.folded(), "2 加蛋 去冰");
        EXPECT_EQ(t.errorLog(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ListingStrip, ::testing::ValuesIn(kp::test::allDbKinds()), kp::test::dbKindName);

// Per-unit strips share each add-on among the plates: 1, 4 and 6 over three
// give 1/0/0, 2/1/1 and 2/2/2; a taste goes on every plate, an add-on of a
// quantity that is not whole with the first plate as ordered. The first
// strip carries every row to the driving, which steps over them all.
TEST(UnitStrips, EachPlateListsItsShareOfTheAddOns) {
    const char* expected[] = {
        "/加滷蛋/加飯*2/加菜*2/不要辣/加湯",
        "/加飯/加菜*2/不要辣",
        "/加飯/加菜*2/不要辣",
    };
    for (int unit = 1; unit <= 3; ++unit) {
        SCOPED_TRACE(unit);
        StripWorld t;
        t.item("排骨飯", 3, 300);
        t.item("加滷蛋", 1, 10, {{"ItemType", "A1"}});
        t.item("加飯", 4, 40, {{"ItemType", "AN"}});
        t.item("加菜", 6, 60, {{"ItemType", "A1"}});
        t.item("不要辣", 1, 0, {{"ItemType", "T1"}});
        t.item("加湯", 0.5, 5, {{"ItemType", "A1"}});
        t.item("紅茶", 1, 30);
        ASSERT_TRUE(t.strip(0, "0012", unit));
        EXPECT_EQ(t.cells().value(0), "排骨飯|1");
        EXPECT_EQ(addOnCell(t), QString::fromUtf8(expected[unit - 1]));
        EXPECT_EQ(t.w->job().foldedRows, 5);
        if (unit == 1) {
            EXPECT_EQ(t.folded(), "5 加滷蛋 加飯 加菜 不要辣 加湯");
        }
    }
}

// Add-ons with lower RNo than their item: the move back stops at the first
// row whose RNo is not above the item's, here where the folding stopped.
TEST(StripListing, AddOnsWithLowerRNo) {
    StripWorld t;
    t.param("KP_A1PS", "Y");
    t.item("加蛋", 1, 10, {{"ItemType", "A1"}, {"RNo", 5}, {"ListNo", 2}});
    t.item("牛肉麵", 1, 120, {{"RNo", 9}, {"ListNo", 1}});
    t.item("去冰", 1, 0, {{"ItemType", "A1"}, {"RNo", 3}, {"ListNo", 3}});
    ASSERT_TRUE(t.strip(0));
    EXPECT_EQ(addOnCell(t), "/加蛋/去冰");
    EXPECT_EQ(t.at, "去冰");
    EXPECT_EQ(t.folded(), "2 加蛋 去冰");
}

// Reprints list their add-ons; a rush call lists nothing.
TEST(StripListing, ReprintAndRush) {
    StripWorld t;
    t.param("KP_A1PS", "Y");
    t.item("牛肉麵", 1, 120);
    t.item("加蛋", 1, 10, {{"ItemType", "A1"}});
    t.item("炒飯", 0, 0);
    t.item("加辣", 1, 0, {{"ItemType", "A1"}});
    ASSERT_TRUE(t.strip(0, "補0007"));
    EXPECT_EQ(addOnCell(t), "/加蛋");
    EXPECT_EQ(t.at, "牛肉麵");
    EXPECT_EQ(t.folded(), "1 加蛋");
    ASSERT_TRUE(t.strip(2));
    EXPECT_EQ(t.cells(), QStringList{"[快]炒飯|快上"});
    EXPECT_EQ(t.at, "炒飯");
    EXPECT_EQ(t.folded(), "0 ");
}

// Red under the listing strip: a red head turns an order's rows black; a
// return stays red. Without the red head a return prints red after the
// header in the red device font, the footer in Arial, and never turns back.
TEST(StripListing, RedPaths) {
    struct Case {
        const char* name;
        bool redHead;
        double qty;
        QStringList lines;
        QString itemFont;
    };
    const std::vector<Case> cases = {
        {"red head, order", true, 1,
         {"page", "red <RED>", "red 湯品-0012  A5-0031", "red  點單: S01          印單時間:14:05:09", "black  ",
          "cell 牛肉麵|1", "line", "line", "black  (2024/03/15)  [客數: 4]", "none C", "buzzer"},
         R"("Arial" 18 bold black)"},
        {"red head, return", true, -1,
         {"page", "red <RED>", "red 湯品-0012  A5-0031", "red  點單: S01          印單時間:14:05:09",
          "cell [退]牛肉麵  -1|[退]", "line", "line", "red  (2024/03/15)  [客數: 4]", "none C", "buzzer"},
         R"("Arial" 18 bold red)"},
        {"return", false, -1,
         {"page", "black 湯品-0012  A5-0031", "red  點單: S01          印", "red 單時間:14:05:09",
          "cell [退]牛肉麵  -1|[退]", "line", "line", "red  (2024/03/15)  [客數: 4]", "none C", "buzzer"},
         R"x("8 cpi (RED)" 18 bold red)x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StripWorld t;
        t.param("KP_A1PS", "Y");
        if (c.redHead) t.registry("chkPrintKPItemRED", "Y");
        t.item("牛肉麵", c.qty, 120 * c.qty);
        ASSERT_TRUE(t.strip(0));
        EXPECT_EQ(t.lines().join('\n').toStdString(), c.lines.join('\n').toStdString());
        EXPECT_TRUE(t.dump().contains(c.itemFont)) << t.dump().toStdString();
    }
}
