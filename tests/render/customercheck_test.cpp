// The customer check end to end on a fresh POS database with folder
// printers and the recording back end: the pay text, the item rules, the
// merged orders, the remarks, the free items, the card and remark lines,
// the room rows, the totals and their page, and the failures.

#include "checklistlines.h"
#include "checkworld.h"

#include "foundation/globals.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace kp;
using kp::test::CheckWorld;
using kp::test::DbKind;

TEST(CustomerCheck, PayTexts) {
    struct Case {
        QString payType;
        double cash;
        QString expected;
    } cases[] = {
        {"", 0, "帳單號:C1 (現收)"},
        {"XX", 0, "帳單號:C1 (收)"},
        {"VISA", 0, "帳單號:C1 (信用卡)"},
        {"VISA", 100.5, "帳單號:C1 (信用卡+現收100.5)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payType.toStdString());
        CheckWorld t;
        t.insert("xxCODE", {{"CodeType", "PayType"}, {"Code", "VISA"}, {"Dscp", "信用卡"}, {"Remark", ""}});
        t.bill({{"PayType", c.payType}, {"CashAmt", c.cash}});
        t.row("牛肉麵", 1, 120);
        ASSERT_TRUE(t.check());
        EXPECT_TRUE(t.lines().contains("black " + c.expected)) << t.lines().join('\n').toStdString();
        EXPECT_EQ(t.w->checkHead().CheckHeadPayText, c.expected.mid(QStringLiteral("帳單號:C1 ").size()));
    }
}

// Every item type with and without PrintCheckSkip, quantities and amounts
// of 0, a price caption.
TEST(CustomerCheck, ItemTypesAndTheSkipRule) {
    struct Case {
        const char* skip;
        QStringList expected;
    } cases[] = {
        {"N",
         {"麵-大|1|100", "小菜|1|0", "湯|0|0", " -雞排|1|0", " -飯|1|10", " (加蛋) |1|0", " (加辣) |1|5", "飲料|2|",
          "服務|1|", "服務0|0|"}},
        {"Y", {"麵-大|1|100", "小菜|1|0", " -飯|1|10", " (加辣) |1|5", "飲料|2|", "服務|1|"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skip);
        CheckWorld t;
        t.param("PrintCheckSkip", c.skip);
        t.bill();
        t.row("麵", 1, 100, {{"PriceCap", "大"}});
        t.row("小菜", 1, 0);
        t.row("湯", 0, 0);
        t.row("雞排", 1, 0, {{"ItemType", "S2"}});
        t.row("飯", 1, 10, {{"ItemType", "S3"}});
        t.row("加蛋", 1, 0, {{"ItemType", "A1"}});
        t.row("加辣", 1, 5, {{"ItemType", "TN"}});
        t.row("飲料", 2, 50, {{"ItemType", "DO"}});
        t.row("服務", 1, 0, {{"ItemType", "NS"}});
        t.row("服務0", 0, 0, {{"ItemType", "NS"}});
        t.row("折扣", 1, 10, {{"ItemType", "DC"}});
        t.row("券", 1, 10, {{"ItemType", "VH"}});
        ASSERT_TRUE(t.check());
        EXPECT_EQ(t.items(), c.expected);
    }
}

// Three orders on one check: a marker row before the first item of the
// second and of the third, none for the first.
TEST(CustomerCheck, MergedOrdersGetMarkerRows) {
    CheckWorld t;
    t.bill();
    t.row("牛肉麵", 1, 120);
    t.row("滷肉飯", 1, 50);
    for (const char* pid : {"A6-0001", "A7-0002"}) {
        t.order(pid);
        t.row(QStringLiteral("紅茶"), 1, 30, {{"OrderPID", pid}});
    }
    ASSERT_TRUE(t.check());
    EXPECT_EQ(t.items(), (QStringList{"牛肉麵|1|120", "滷肉飯|1|50", " .併單桌:A6-0001.||", "紅茶|1|30",
                                      " .併單桌:A7-0002.||", "紅茶|1|30"}));
    EXPECT_EQ(t.w->checkHead().CheckHeadOrderPID, "A7-0002");
    EXPECT_TRUE(t.lines().contains("black 包廂:A5")) << "the head shows the first order";
}

// A price below 0 looks up the remarks of the row's own name on the
// check; the name cell's decorations never take part.
TEST(CustomerCheck, RemarksOfItemsPricedBelowZero) {
    CheckWorld t;
    t.bill();
    t.row("退麵", -1, -100, {{"Remark", "太鹹"}, {"Price", -100}});
    t.row("退麵", -1, -100, {{"Remark", "|冷;"}, {"Price", -100}});
    t.row("雞排", 1, -20, {{"ItemType", "S2"}, {"Remark", "辣"}});
    t.row("加蛋", 1, -5, {{"ItemType", "A1"}, {"Remark", "少鹽"}});
    t.row("紅茶", 1, 30, {{"Remark", "去冰"}});
    t.row("退湯", -1, -40, {{"Price", -40}});
    t.row("退飯", -1, -40, {{"Remark", "不要"}});
    ASSERT_TRUE(t.check());
    EXPECT_EQ(t.items(), (QStringList{"退麵[太鹹|冷;]|-1|-100", "退麵[太鹹|冷;]|-1|-100", " -雞排[辣]|1|-20",
                                      " (加蛋) [少鹽]|1|-5", "紅茶|1|30", "退湯[]|-1|-40",
                                      "退飯|-1|-40"}));
}

// Card and remark lines.
TEST(CustomerCheck, CardAndRemarkLines) {
    struct Case {
        QString vip, remark;
        QStringList expected;
    } cases[] = {
        {"0912", "*貴賓", {"  會員卡:0912", "*貴賓"}},
        {"A12", " *x", {"  學生卡:A12"}},
        {" 9", "備註", {"  學生卡: 9"}},
        {"", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vip.toStdString());
        CheckWorld t;
        t.bill({{"VIPNo", c.vip}, {"Remark", c.remark}});
        t.row("牛肉麵", 1, 120);
        ASSERT_TRUE(t.check());
        QStringList found;
        for (const QString& l : t.lines())
            if (l.contains("卡:") || l.contains("*") || l.contains("備註")) found << l.mid(6);
        EXPECT_EQ(found, c.expected);
    }
}

// The totals: deductions of 0 or below print no row, above 0 with "-";
// the amount due in bold; room rows of the open records only.
TEST(CustomerCheck, RoomRowsAndTotals) {
    struct Case {
        double discount;
        QStringList deductions;
    } cases[] = {{0, {}}, {-5, {}}, {30, {"餐飲券扣抵:|-30元", "包廂優惠:|-1,200元", "禮券扣抵:|-50元"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.discount);
        CheckWorld t;
        const bool deduct = c.discount > 0;
        t.bill({{"Discount", c.discount}, {"RoomAmt", 2500}, {"RoomDiscount", deduct ? 1200 : c.discount},
                {"DeductAmt", deduct ? 50 : 0}, {"MiscAmt", 0}, {"RoomService", 250}, {"CheckAmt", -1234.5}});
        t.row("牛肉麵", 1, 120);
        t.room();
        t.room({{"TblName", "V2"}, {"OPDate", "2024-03-15"}});
        ASSERT_TRUE(t.check());
        QStringList totals = t.cells();
        totals = totals.mid(totals.indexOf("餐飲費用:|1,000元"));
        QStringList expected{"餐飲費用:|1,000元", "服務費:|100元"};
        if (deduct) expected << c.deductions[0];
        expected << "包廂費:|2,500元" << "清潔費:|0元" << "包廂服務費:|250元";
        if (deduct) expected << c.deductions[1] << c.deductions[2];
        expected << "應收金額:|-1,235元";
        EXPECT_EQ(totals, expected);
        EXPECT_TRUE(t.cells().contains("V1|->12:00-14:00=|500|[600]"));
        EXPECT_FALSE(t.cells().join('\n').contains("V2"));
        EXPECT_TRUE(t.dump().contains("bold black \"-1,235元\"")) << t.dump().toStdString();
    }
}

namespace {

// Where a check's totals table starts, and where its rows end (the last
// rule before the totals, under the items): page and Y.
struct TotalsPlace {
    int page = 0;
    int y = -1;
    int pages = 0;
    int rowsEnd = -1;
    int rowsPage = 0;
};

TotalsPlace totalsPlace(const QString& dump) {
    static const QRegularExpression totals(QStringLiteral("^table -?\\d+,(-?\\d+) \">1600\\|>1200;\""));
    static const QRegularExpression rule(QStringLiteral("^line 0,(-?\\d+) \\d+,\\1$"));
    TotalsPlace p;
    for (const QString& l : dump.split(u'\n')) {
        if (l.startsWith(QStringLiteral("page "))) ++p.pages;
        if (const auto m = totals.match(l); m.hasMatch() && p.y < 0) {
            p.page = p.pages;
            p.y = m.captured(1).toInt();
        }
        if (const auto m = rule.match(l); m.hasMatch() && p.y < 0) {
            p.rowsPage = p.pages;
            p.rowsEnd = m.captured(1).toInt();
        }
    }
    return p;
}

}  // namespace

// The totals stand at Y 5200. Rows that end below it put them on a new page
// at 5200, without the head, on paper cut to a length; on a roll, whose
// page is as long as its content, they follow the rows on the same page,
// one tail line below them. Rows that end above 5200 leave them at 5200.
// The counts are the last that end above 5200 and the first below it, in
// a format that prints each amount on one line and in one whose amounts
// take two.
TEST(CustomerCheck, TheTotalsFollowTheRowsOnARollAndTakeANewPageOnCutPaper) {
    struct Paper {
        const char* what;
        QByteArray profile;
        bool roll;
    } papers[] = {
        {"80 mm", "kind=receipt\n", true},
        {"58 mm", "kind=receipt\ndots=384\n", true},
        {"A4", "kind=paper\nwidth=11906\nheight=16838\n", false},
    };
    struct Format {
        const char* format;
        int lastAbove80, lastAbove58;
    } formats[] = {{"#,##0", 13, 11}, {"NT$ #,##0.00", 6, 5}};
    for (const Paper& paper : papers)
        for (const Format& f : formats) {
            const int lastAbove = paper.profile.contains("dots=384") ? f.lastAbove58 : f.lastAbove80;
            for (const int rows : {lastAbove, lastAbove + 1, 40}) {
                SCOPED_TRACE(std::string(paper.what) + ", " + f.format + ", rows " + std::to_string(rows));
                CheckWorld t;
                test::writeBytes(t.env.path("printers/K1/profile"), paper.profile);
                AmtFmt = QString::fromUtf8(f.format);
                SlipRemark = QStringLiteral("謝謝光臨");
                t.bill();
                for (int i = 0; i < rows; ++i) t.row(QStringLiteral("菜%1").arg(i), 1, 1280);
                ASSERT_TRUE(t.check());
                const TotalsPlace p = totalsPlace(t.dump());
                ASSERT_GE(p.rowsEnd, 0) << t.dump().toStdString();
                ASSERT_GE(p.y, 0) << t.dump().toStdString();
                EXPECT_EQ(t.dump().count("帳單號"), 1) << "the head once";
                if (rows == lastAbove) {
                    EXPECT_LE(p.rowsEnd, 5200) << "the rows end above the totals' place";
                    EXPECT_EQ(p.pages, 1);
                    EXPECT_EQ(p.y, 5200);
                    continue;
                }
                EXPECT_GT(p.rowsEnd, 5200) << "the rows pass the totals' place";
                if (paper.roll) {
                    EXPECT_EQ(p.pages, 1) << "one slip";
                    EXPECT_EQ(p.page, 1);
                    // The card lines' space (100) under the rule, then a line
                    // of the tail.
                    EXPECT_EQ(p.y, p.rowsEnd + 100 + 240) << "one tail line under the last row";
                } else {
                    EXPECT_EQ(p.page, p.rowsPage + 1) << "a page of their own";
                    EXPECT_EQ(p.pages, p.page);
                    EXPECT_EQ(p.y, 5200);
                }
            }
        }
}

// The failures: an unknown printer, no bill, no items and no room record.
TEST(CustomerCheck, FailuresPrintNothing) {
    struct Case {
        const char* what;
        QString printer;
        bool bill, items;
        QStringList boxes;
    } cases[] = {
        {"printer differing in case", "k1", true, true, {"沒有安裝結帳單印表機:k1"}},
        {"empty printer", "", true, true, {"沒有安裝結帳單印表機:"}},
        {"no bill", "K1", false, true, {}},
        {"no items, no room", "K1", true, false, {"無法找到包廂計費檔"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CheckWorld t;
        if (c.bill) t.bill();
        if (c.items) t.row("牛肉麵", 1, 120);
        EXPECT_FALSE(t.check(c.printer));
        EXPECT_EQ(t.boxTexts(), c.boxes);
        EXPECT_EQ(t.jobCount("K1"), 0);
        EXPECT_EQ(t.w->vsp().document(), nullptr);
        EXPECT_FALSE(t.w->vsp().Preview());
        EXPECT_EQ(t.w->settings().TMXLT, 90);
        EXPECT_FALSE(t.w->vsp().IsDocOpen());
    }
}

// The renderer's first job is a check: nothing to put back, and it is True.
TEST(CustomerCheck, AsTheWindowsFirstJob) {
    CheckWorld t;
    t.bill();
    t.row("牛肉麵", 1, 120);
    ASSERT_EQ(t.w->vsp().Device(), "");
    EXPECT_TRUE(t.check("K2"));
    EXPECT_EQ(t.w->vsp().Device(), "K2");
    EXPECT_EQ(t.jobCount("K2"), 1);
    EXPECT_EQ(t.w->settings().TMXLT, 90);
    EXPECT_EQ(t.w->settings().KPortBottomY, 8000);
}

// A check on the PostgreSQL server and on SQLite in the grouped mode:
// equal rows summed, a NULL free mark counted as an item, "f" and "F" rows
// as free items after the rule.
class GroupedCheck : public ::testing::TestWithParam<DbKind> {
protected:
    void SetUp() override { KP_REQUIRE_DB_KIND(GetParam()); }
};

TEST_P(GroupedCheck, GroupsItemsAndListsFreeOnes) {
    CheckWorld t(GetParam());
    PrintCheckSort = "Y";
    t.bill();
    t.row("牛肉麵", 1, 120, {{"DelMark", QVariant()}});
    t.row("牛肉麵", 2, 240);
    t.row("滷肉飯", 1, 50, {{"PriceCap", "大"}, {"TypeNo", 1}});
    t.row("紅茶", 1, 0, {{"DelMark", "F"}});
    t.row("紅茶", 1, 0, {{"DelMark", "f"}});
    t.order("A6-0001");
    t.row("綠茶", 1, 30, {{"OrderPID", "A6-0001"}});
    ASSERT_TRUE(t.check());
    EXPECT_EQ(t.items(), (QStringList{"滷肉飯-大|1|50", "牛肉麵|3|360", " .併單桌:A6-0001.||", "綠茶|1|30", "紅茶|2|招待"}));
    // The rule under the items, before the free ones.
    const qsizetype rule = t.dump().lastIndexOf(QRegularExpression("\nline 0,(\\d+) 3700,\\1\n"));
    ASSERT_GE(rule, 0);
    EXPECT_LT(t.dump().indexOf("綠茶"), rule);
    EXPECT_GT(t.dump().indexOf("招待"), rule);
}

// In the grouped mode a bill whose items are all free counts as one
// without items: with a room record (closed) it prints, free items
// included; without one it is refused.
TEST_P(GroupedCheck, AFreeOnlyBillCountsAsOneWithoutItems) {
    for (const bool room : {true, false}) {
        SCOPED_TRACE(room);
        CheckWorld t(GetParam());
        PrintCheckSort = "Y";
        t.bill();
        t.row("紅茶", 1, 0, {{"DelMark", "F"}});
        if (room) t.room({{"OPDate", "2024-03-15"}});
        EXPECT_EQ(t.check(), room);
        if (room) {
            EXPECT_EQ(t.items(), QStringList{"紅茶|1|招待"});
            EXPECT_FALSE(t.cells().join('\n').contains("V1"));
        } else {
            EXPECT_EQ(t.boxTexts(), QStringList{"無法找到包廂計費檔"});
            EXPECT_EQ(t.jobCount(), 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, GroupedCheck, ::testing::ValuesIn(kp::test::allDbKinds()), kp::test::dbKindName);

// Amounts and quantities that are not numbers count 0; a NULL text prints
// empty.
TEST(CustomerCheck, BadInput) {
    CheckWorld t;
    t.bill({{"CheckAmt", "abc"}, {"OrderAmt", QVariant()}, {"UserID", QVariant()}});
    t.row("牛肉麵", 1, 120, {{"Qty", "x"}, {"Amt", "y"}});
    t.row("", 1, 50, {{"ItemName", QVariant()}});
    ASSERT_TRUE(t.check());
    EXPECT_EQ(t.items(), (QStringList{"牛肉麵|0|0", "|1|50"}));
    EXPECT_TRUE(t.cells().contains("應收金額:|0元"));
    EXPECT_TRUE(t.cells().contains("餐飲費用:|0元"));
    EXPECT_TRUE(t.lines().contains("black 收款:"));
}
