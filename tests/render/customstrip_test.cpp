// The layouts the standard strip hands over to: the QV strip and the
// customer layouts "MELVO" (2018), "WK" and "RXT", on the recording back end.

#include "stripworld.h"

#include "foundation/globals.h"
#include "render/strips/rxtremark.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace kp;
using kp::test::StripWorld;
using kp::test::TicketWorld;

namespace {

// An item with two add-ons and the next item.
void itemWithAddOns(StripWorld& t, double itemQty, const QString& remark = {}) {
    t.item("牛肉麵", itemQty, 120 * itemQty, {{"Remark", remark}, {"TblName", "A5"}});
    t.item("加蛋", 2, 20, {{"ItemType", "A1"}, {"Remark", "分開"}});
    t.item("去冰", 1, 0, {{"ItemType", "TN"}});
    t.item("紅茶", 1, 30);
}

// The runs of the last strip from the first line that contains `from`.
QStringList runsFrom(const StripWorld& t, const QString& from) {
    const QStringList all = t.runs();
    for (qsizetype i = 0; i < all.size(); ++i)
        if (all[i].contains(from)) return all.mid(i);
    return {};
}

// The add-on rows the strip carries, as it tells the driving.
QString marks(StripWorld& t) { return t.folded(); }

struct CustomerScope {
    explicit CustomerScope(const QString& custApp) { CustApp = custApp; }
    ~CustomerScope() { CustApp.clear(); }
};

}  // namespace

// --- the QV strip --------------------------------------------------------------

// The four colour cases: a red head turns an order black after the order
// note and keeps a return red; under a black head a return turns red in the
// red device font after the header and stays red to the boxes.
TEST(QVStrip, Colours) {
    struct Case {
        const char* name;
        bool redHead;
        double qty;
        QStringList runs;
    };
    const std::vector<Case> cases = {
        {"red head, order", true, 1,
         {"8 cpi (RED) 7 red <RED>", "Arial 16 red 湯品-0012  A5-0031", "Arial 9 red  點單: S01          印單時間:14:05:09",
          "8 cpi 8 black  ", "table <2800|^850;", "  Arial 18 bold black 牛肉麵", "  Arial 18 bold black 1",
          "Arial 10 black  (2024/03/15)  [客數: 4]", "table ^1900|^1900;", "  Arial 16 black 送餐", "  Arial 16 black 送餐",
          "control 16 none C", "buzzer"}},
        {"red head, return", true, -1,
         {"8 cpi (RED) 7 red <RED>", "Arial 16 red 湯品-0012  A5-0031", "Arial 9 red  點單: S01          印單時間:14:05:09",
          "table <2800|^850;", "  Arial 18 bold red [退]牛肉麵  -1", "  Arial 18 bold red [退]",
          "Arial 10 red  (2024/03/15)  [客數: 4]", "table ^1900|^1900;", "  Arial 16 red 送餐", "  Arial 16 red 送餐",
          "control 16 none C", "buzzer"}},
        {"black head, order", false, 1,
         {"Arial 16 black 湯品-0012  A5-0031", "Arial 9 black  點單: S01          印單時間:14:05:09",
          "table <2800|^850;", "  Arial 18 bold black 牛肉麵", "  Arial 18 bold black 1",
          "Arial 10 black  (2024/03/15)  [客數: 4]", "table ^1900|^1900;", "  Arial 16 black 送餐", "  Arial 16 black 送餐",
          "control 16 none C", "buzzer"}},
        {"black head, rush", false, 0,
         {"Arial 16 black 湯品-0012  A5-0031", "8 cpi (RED) 9 red  點單: S01          印", "8 cpi (RED) 9 red 單時間:14:05:09",
          "table <2800|^850;", "  8 cpi (RED) 18 bold red [快]牛肉麵", "  8 cpi (RED) 18 bold red 快上",
          "Arial 10 red  (2024/03/15)  [客數: 4]", "table ^1900|^1900;", "  Arial 16 red 送餐", "  Arial 16 red 送餐",
          "control 16 none C", "buzzer"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StripWorld t;
        const CustomerScope qv("QV");
        if (c.redHead) t.registry("chkPrintKPItemRED", "Y");
        t.param("QVSlipRemark", "送餐");
        t.item("牛肉麵", c.qty, 120 * c.qty, {{"RefKPType", "QV"}, {"TblName", "A5"}});
        ASSERT_TRUE(t.strip(0));
        EXPECT_EQ(t.runs().join('\n').toStdString(), c.runs.join('\n').toStdString());
        EXPECT_EQ(t.errorLog(), "");
    }
}

// The item row and the add-ons: the caption tail switches the format and
// stays off a return; add-ons one per line begin with "-"; a return folds
// its add-ons, a rush call and a unit strip leave them; empty boxes print.
TEST(QVStrip, RowsAndAddOns) {
    struct Case {
        const char* name;
        double qty;
        int split;
        QString capTail, oneLine;
        QString format;
        QStringList cells;
        QString at;
        QString marks;
    };
    const std::vector<Case> cases = {
        {"order", 2, 0, "N", "N", "<2800|^850;", {"牛肉麵-大|2", "|/加蛋*2-分開/去冰", "|"}, "去冰", "2 加蛋 去冰"},
        {"caption tail", 2, 0, "Y", "N", "<2750|^900;", {"牛肉麵|2大", "|/加蛋*2-分開/去冰", "|"}, "去冰", "2 加蛋 去冰"},
        {"return", -1, 0, "Y", "N", "<2750|^900;", {"[退]牛肉麵  -1|[退]", "|/加蛋*2-分開/去冰", "|"}, "去冰",
         "2 加蛋 去冰"},
        {"one per line", 2, 0, "N", "Y", "<2800|^850;", {"牛肉麵-大|2", "|-加蛋*2 -分開\\r\\n-去冰 ", "|"}, "去冰",
         "2 加蛋 去冰"},
        {"rush", 0, 0, "N", "N", "<2800|^850;", {"[快]牛肉麵-大|快上", "|"}, "牛肉麵", "0 "},
        {"unit strip", 2, 2, "N", "N", "<2800|^850;", {"牛肉麵-大|1", "|"}, "牛肉麵", "0 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StripWorld t;
        const CustomerScope qv("QV");
        t.param("KPPriceCapTail", c.capTail);
        t.param("KPSlipA1Line", c.oneLine);
        t.item("牛肉麵", c.qty, 120 * c.qty, {{"RefKPType", "QV"}, {"PriceCap", "大"}});
        t.item("加蛋", 2, 20, {{"ItemType", "A1"}, {"Remark", "分開"}});
        t.item("去冰", 1, 0, {{"ItemType", "TN"}});
        t.item("紅茶", 1, 30);
        ASSERT_TRUE(t.strip(0, "0012", c.split));
        EXPECT_EQ(t.runs().value(t.runs().indexOf(QStringLiteral("table ") + c.format)), "table " + c.format);
        EXPECT_EQ(t.cells().join('\n').toStdString(), c.cells.join('\n').toStdString());
        EXPECT_EQ(t.at, c.at);
        EXPECT_EQ(marks(t), c.marks);
        EXPECT_EQ(t.errorLog(), "");
    }
}

// A QV strip that does not reach its printer fails its caller's call and
// leaves nothing open.
TEST(QVStrip, LostStripIsReported) {
    for (const char* a1ps : {"N", "Y"}) {
        SCOPED_TRACE(a1ps);
        StripWorld t;
        const CustomerScope qv("QV");
        t.param("KP_A1PS", a1ps);
        t.item("牛肉麵", 1, 120, {{"RefKPType", "QV"}});
        t.w->Load();
        t.w->vsp().setDevice("K1");
        QDir(t.env.path("printers/K1")).removeRecursively();
        db::Recordset rs = requireCN().query("SELECT * FROM ORDERI ORDER BY ListNo");
        EXPECT_FALSE(t.w->PrintKPortShortSize(rs, "0012", 0, "4", "湯品"));
        EXPECT_FALSE(t.w->vsp().IsDocOpen());
        EXPECT_EQ(t.errorLog().count("處理程序: (frmTMSlip_PrintKPortQVSlip)"), 1);
    }
}

// --- the customer layout 2018 (MELVO) ----------------------------------------------

// A plain order: the primer, the table name red at 20 pt, black from the
// time line on; no department or number on paper, only in the title.
TEST(Strip2018, PlainItem) {
    StripWorld t;
    const CustomerScope melvo("MELVO");
    t.item("牛肉麵", 2, 240, {{"TblName", "A5"}});
    ASSERT_TRUE(t.strip(0));
    const QStringList expected = {
        "8 cpi (RED) 8 red  ", "Arial 20 bold red A5", "8 cpi 8 bold black  ",
        "Arial 10 black  點單: S01            印單:14:05:09", "table <2750|^900;", "  Arial 18 bold black 牛肉麵",
        "  Arial 18 bold black 2", "Arial 10 black  (2024/03/15)  [客數: 4]", "control 10 none C", "buzzer"};
    EXPECT_EQ(t.runs().join('\n').toStdString(), expected.join('\n').toStdString());
    EXPECT_FALSE(t.dump().section('\n', 1).contains("湯品"));
    EXPECT_TRUE(t.dump().section('\n', 0, 0).contains("菜條號: 0012"));
    EXPECT_EQ(t.errorLog(), "");
}

// The remark and the add-ons on red rows of their own, black before the
// footer; a return red from the heading on with its remark in the row; a
// rush call lists nothing and stays on its row.
TEST(Strip2018, RemarkAddOnsReturnsAndRush) {
    struct Case {
        const char* name;
        double qty;
        QString remark;
        QStringList runs;  // from the item table on
        QString at;
        QString marks;
    };
    const std::vector<Case> cases = {
        {"order with remark", 2, "少辣",
         {"table <2750|^900;", "  Arial 18 bold black 牛肉麵", "  Arial 18 bold black 2", "8 cpi (RED) 8 bold red   ",
          "8 cpi (RED) 8 bold red  ", "table ^300|<3300;", "  8 cpi (RED) 18 bold red 少辣", "table 300|3300;",
          "  8 cpi (RED) 18 bold red /加蛋 -分開/去冰", "8 cpi 8 bold black  ", "Arial 10 black  (2024/03/15)  [客數: 4]",
          "control 10 none C", "buzzer"},
         "牛肉麵", "2 加蛋 去冰"},
        {"return", -1, "不要了",
         {"table <2750|^900;", "  Arial 18 bold red [退]牛肉麵 不要了 -1", "  Arial 18 bold red [退]",
          "table 300|3300;", "  Arial 18 bold red /加蛋*2-分開/去冰", "8 cpi 8 bold black  ",
          "Arial 10 black  (2024/03/15)  [客數: 4]", "control 10 none C", "buzzer"},
         "牛肉麵", "2 加蛋 去冰"},
        {"rush", 0, "先做",
         {"table <2750|^900;", "  Arial 18 bold red [快]牛肉麵先做", "  Arial 18 bold red 快上", "8 cpi 8 bold black  ",
          "Arial 10 black  (2024/03/15)  [客數: 4]", "control 10 none C", "buzzer"},
         "牛肉麵", "0 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StripWorld t;
        const CustomerScope melvo("MELVO");
        itemWithAddOns(t, c.qty, c.remark);
        ASSERT_TRUE(t.strip(0));
        EXPECT_EQ(runsFrom(t, "table <2750").join('\n').toStdString(), c.runs.join('\n').toStdString());
        EXPECT_EQ(t.at, c.at);
        EXPECT_EQ(marks(t), c.marks);
        EXPECT_EQ(t.errorLog(), "");
    }
}

// An add-on of the item's own quantity is listed without it (joined form
// only); unit strips list and mark the same add-ons and return on the item,
// whose listed rows the driving steps over.
TEST(Strip2018, EqualQuantityAndUnitStrips) {
    struct Case {
        const char* name;
        QString oneLine;
        int split;
        QString row, addOns;
    };
    const std::vector<Case> cases = {
        {"joined", "N", 0, "牛肉麵|2", "/加蛋 /加麵*3"},
        {"one per line", "Y", 0, "牛肉麵|2", "加蛋*2 \\r\\n加麵*3 "},
        // Each unit lists its share: 加麵 3 over 2 units is 2 and 1.
        {"unit 1", "N", 1, "牛肉麵|1", "/加蛋/加麵*2"},
        {"unit 2", "N", 2, "牛肉麵|1", "/加蛋/加麵"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StripWorld t;
        const CustomerScope melvo("MELVO");
        t.param("KPSlipA1Line", c.oneLine);
        t.item("牛肉麵", 2, 240);
        t.item("加蛋", 2, 20, {{"ItemType", "A1"}});
        t.item("加麵", 3, 30, {{"ItemType", "AN"}});
        ASSERT_TRUE(t.strip(0, "0012", c.split));
        EXPECT_EQ(t.cells().join('\n').toStdString(), (c.row + "\n|" + c.addOns).toStdString());
        EXPECT_EQ(t.at, "牛肉麵");
        EXPECT_EQ(t.folded(), "2 加蛋 加麵");
    }
}

// Through a whole job with KP_A1PS "N": every add-on is on exactly one
// strip, its item's, and carries that strip's mark.
TEST(Strip2018, EveryAddOnOnceInAJob) {
    TicketWorld t;
    const CustomerScope melvo("MELVO");
    t.header();
    t.param("KP_A1PS", "N");
    t.item("牛肉麵", 2, 240);
    t.item("加蛋", 1, 10, {{"ItemType", "A1"}});
    t.item("去冰", 1, 0, {{"ItemType", "TN"}});
    t.item("紅茶", 1, 30);
    t.item("加糖", 1, 0, {{"ItemType", "A1"}});
    ASSERT_TRUE(t.print("K1", "N", "Y"));
    const QStringList strips = t.jobDumps();
    ASSERT_EQ(strips.size(), 2);
    for (const char* addOn : {"加蛋", "去冰", "加糖"}) {
        SCOPED_TRACE(addOn);
        int on = 0;
        for (const QString& d : strips) on += d.contains(QString::fromUtf8(addOn)) ? 1 : 0;
        EXPECT_EQ(on, 1);
    }
    const QString item = t.value("SELECT KSMark FROM ORDERI WHERE ItemName = '牛肉麵'");
    const QString tea = t.value("SELECT KSMark FROM ORDERI WHERE ItemName = '紅茶'");
    EXPECT_NE(item, tea);
    EXPECT_EQ(t.value("SELECT KSMark FROM ORDERI WHERE ItemName = '加蛋'"), item);
    EXPECT_EQ(t.value("SELECT KSMark FROM ORDERI WHERE ItemName = '去冰'"), item);
    EXPECT_EQ(t.value("SELECT KSMark FROM ORDERI WHERE ItemName = '加糖'"), tea);
    EXPECT_EQ(t.errorLog(), "");
}

// --- the customer layout WK ------------------------------------------------------

// Table name and department line red, the remark on a red row, the add-ons
// red after it, then black; unit strips keep the remark row, list no add-on
// and stay red to the end; a return keeps its remark in the black row.
TEST(StripWK, HeadingRemarkAndAddOns) {
    struct Case {
        const char* name;
        double qty;
        int split;
        QString remark;
        QStringList runs;  // from the item table on
        QString at;
        QString marks;
    };
    const std::vector<Case> cases = {
        {"order with remark", 2, 0, "少辣",
         {"table <2750|^900;", "  Arial 18 bold black 牛肉麵", "  Arial 18 bold black 2", "table 3650;",
          "  Arial 18 bold red  <少辣>", "table 3650;", "  Arial 18 bold red /加蛋*2-分開/去冰",
          "Arial 10 black  (2024/03/15)  [客數: 4]", "control 10 none C", "buzzer"},
         "去冰", "2 加蛋 去冰"},
        {"unit strip", 2, 2, "少辣",
         {"table <2750|^900;", "  Arial 18 bold black 牛肉麵", "  Arial 18 bold black 1", "table 3650;",
          "  Arial 18 bold red  <少辣>", "Arial 10 red  (2024/03/15)  [客數: 4]", "control 10 none C", "buzzer"},
         "牛肉麵", "0 "},
        {"order without remark", 2, 0, "",
         {"table <2750|^900;", "  Arial 18 bold black 牛肉麵", "  Arial 18 bold black 2", "table 3650;",
          "  Arial 18 bold black /加蛋*2-分開/去冰", "Arial 10 black  (2024/03/15)  [客數: 4]", "control 10 none C",
          "buzzer"},
         "去冰", "2 加蛋 去冰"},
        {"return", -1, 0, "不要了",
         {"table <2750|^900;", "  Arial 18 bold black [退]牛肉麵  <不要了> -1", "  Arial 18 bold black [退]",
          "table 3650;", "  Arial 18 bold black /加蛋*2-分開/去冰", "Arial 10 black  (2024/03/15)  [客數: 4]",
          "control 10 none C", "buzzer"},
         "去冰", "2 加蛋 去冰"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StripWorld t;
        const CustomerScope wk("WK");
        t.kpName = "熱炒";
        itemWithAddOns(t, c.qty, c.remark);
        ASSERT_TRUE(t.strip(0, "0012", c.split));
        const QStringList head = {"Arial 20 bold red A5", "Arial 10 red 熱炒-0012",
                                  "Arial 10 black  點單: S01          印單時間:14:05:09"};
        EXPECT_EQ(t.runs().mid(0, 3), head);
        EXPECT_EQ(runsFrom(t, "table <2750").join('\n').toStdString(), c.runs.join('\n').toStdString());
        EXPECT_EQ(t.at, c.at);
        EXPECT_EQ(marks(t), c.marks);
        EXPECT_EQ(t.errorLog(), "");
    }
}

// A reprint shows its stored number and lists its add-ons (the driving
// keeps their marks).
TEST(StripWK, Reprint) {
    StripWorld t;
    const CustomerScope wk("WK");
    t.kpName = "熱炒";
    itemWithAddOns(t, 1);
    ASSERT_TRUE(t.strip(0, "補0012"));
    EXPECT_EQ(t.runs().value(1), "Arial 10 red 熱炒-補0012");
    EXPECT_EQ(t.cells().value(1), "/加蛋*2-分開/去冰");
    EXPECT_EQ(marks(t), "2 加蛋 去冰");
}

// --- the customer layout RXT -----------------------------------------------------

TEST(StripRXT, RemarkNumbers) {
    struct Case {
        QString part;
        bool numeric;
    };
    const std::vector<Case> cases = {
        {"12", true},     {" 7 ", true},   {"1,000", true}, {"1e3", true},   {"-5", true},     {"+2E-3", true},
        {"", false},      {"  ", false},   {"1,", false},   {",1", false},   {"1,,0", false},  {"e3", false},
        {"1e", false},    {"１２", false}, {"少辣", false}, {"12a", false},  {"1 2", false},
    };
    for (const Case& c : cases) EXPECT_EQ(render::isRemarkNumber(c.part), c.numeric) << c.part.toStdString();
}

// The remark at the end: every part between "." on its own, a number at
// 64 pt, text at 48 pt one "、" piece a line; the item row carries no remark.
TEST(StripRXT, RemarkBlock) {
    struct Case {
        QString remark;
        QStringList runs;  // after the item table
    };
    const std::vector<Case> cases = {
        {"12", {"Arial 64 black 12"}},
        {"少辣、去冰", {"Arial 48 black 少辣、", "Arial 48 black 去冰"}},
        {"2.少辣、加蛋", {"Arial 64 black 2", "Arial 48 black 少辣、", "Arial 48 black 加蛋"}},
        {"1.5", {"Arial 64 black 1", "Arial 64 black 5"}},
        {"a..b", {"Arial 48 black a", "Arial 48 black b"}},
        {" 7 ", {"Arial 64 black 7"}},
        {"1,000", {"Arial 64 black 1,000"}},
        {"1e3", {"Arial 64 black 1e3"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remark.toStdString());
        StripWorld t;
        t.param("KPCustStyle", "RXT");
        t.item("牛肉麵", 2, 240, {{"Remark", c.remark}});
        ASSERT_TRUE(t.strip(0));
        EXPECT_EQ(t.cells(), QStringList{"牛肉麵|2"});
        QStringList after = runsFrom(t, "table <2750").mid(3);
        after.removeAll("control 64 none C");
        after.removeAll("control 48 none C");
        after.removeAll("control 18 none C");
        after.removeAll("buzzer");
        EXPECT_EQ(after.join('\n').toStdString(), c.runs.join('\n').toStdString());
        EXPECT_EQ(t.lines().count("buzzer"), 1);
        EXPECT_EQ(t.errorLog(), "");
    }
}

// A piece wider than the strip wraps and stays on the paper.
TEST(StripRXT, LongPieceWraps) {
    StripWorld t;
    t.param("KPCustStyle", "RXT");
    const QString piece = "請將牛肉麵的湯另外裝並且不要加蔥花";
    t.item("牛肉麵", 1, 120, {{"Remark", piece}});
    ASSERT_TRUE(t.strip(0));
    const printdoc::Document* doc = t.w->vsp().document();
    ASSERT_NE(doc, nullptr);
    QString joined;
    int lines = 0;
    for (const printdoc::Element& e : doc->pages.at(0).elements) {
        const auto* run = std::get_if<printdoc::TextRun>(&e);
        if (!run || run->font.size != 48 || run->font.name != "Arial") continue;
        joined += run->text;
        ++lines;
        EXPECT_LE(run->x + run->width, doc->pages.at(0).width) << run->text.toStdString();
    }
    EXPECT_EQ(joined, piece);
    EXPECT_GT(lines, 1);
}

// The department line with its unit, the table line with the guests when
// there are any, and a unit strip that lists no add-on and stays on its row.
TEST(StripRXT, HeadAndTableLine) {
    struct Case {
        const char* name;
        int split;
        QString custTotal;
        QStringList lines;
        QString at;
    };
    const std::vector<Case> cases = {
        {"whole, guests", 0, "4",
         {"black 湯品-0012  A5-0031", "black  點單: S01          印單時間:14:05:09", "black    桌: A5    客數: 4",
          "cell 牛肉麵|2", "cell |/加蛋*2-分開/去冰"},
         "去冰"},
        {"unit, no guests", 2, "0",
         {"black 湯品-0012-2  A5-0031", "black  點單: S01          印單時間:14:05:09", "black    桌: A5",
          "cell 牛肉麵|1"},
         "牛肉麵"},
        {"empty guests", 0, "",
         {"black 湯品-0012  A5-0031", "black  點單: S01          印單時間:14:05:09", "black    桌: A5",
          "cell 牛肉麵|2", "cell |/加蛋*2-分開/去冰"},
         "去冰"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StripWorld t;
        t.param("KPCustStyle", "RXT");
        t.custTotal = c.custTotal;
        itemWithAddOns(t, 2);
        ASSERT_TRUE(t.strip(0, "0012", c.split));
        QStringList lines = t.lines();
        lines.removeAll("line");
        EXPECT_EQ(lines.mid(1, c.lines.size()).join('\n').toStdString(), c.lines.join('\n').toStdString());
        EXPECT_EQ(t.at, c.at);
    }
}

// A rush call without the red head: red device font from the order-taker
// line to the item row, the remark block red in Arial, one buzzer.
TEST(StripRXT, RushWithoutRedHead) {
    StripWorld t;
    t.param("KPCustStyle", "RXT");
    itemWithAddOns(t, 0, "先做");
    ASSERT_TRUE(t.strip(0));
    const QStringList expected = {
        "Arial 16 black 湯品-0012  A5-0031", "8 cpi (RED) 9 red  點單: S01          印", "8 cpi (RED) 9 red 單時間:14:05:09",
        "8 cpi (RED) 9 red    桌: A5    客數: 4", "table <2750|^900;", "  8 cpi (RED) 18 bold red [快]牛肉麵先做",
        "  8 cpi (RED) 18 bold red 快上", "Arial 48 red 先做", "control 48 none C", "buzzer"};
    EXPECT_EQ(t.runs().join('\n').toStdString(), expected.join('\n').toStdString());
    EXPECT_EQ(t.at, "牛肉麵");
    EXPECT_EQ(marks(t), "0 ");
    EXPECT_TRUE(t.w->job().KPortBellDone);
}
