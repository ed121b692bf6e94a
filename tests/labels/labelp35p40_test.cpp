// The "L90P35" and "WINP40" labels: headers, item lines by kind and length,
// prices, marks, and the add-on listing with the rows it lists (the label
// job marks them); the listed rows' marks through the label job.

#include "labelworld.h"

#include <gtest/gtest.h>

using namespace kp;
using kp::test::LabelWorld;

namespace {

enum class Label { P35, P40 };

struct Case {
    const char* what;
    Label label;
    QString name;  // the first item; Qty 1, Amt 80 unless `row` says otherwise
    QVariantMap row;
    int index = 0;  // the row the label is for
    QString sno = QStringLiteral("0012");
    int split = 0;
    QString noPrice;
    QStringList lines;
    QString listed;  // the add-on rows the label reports as listed
};

// The round: the item, the add-ons 加蛋 (Qty 2) and 去冰 (remark 少冰), then
// the item 紅茶.
void round(LabelWorld& t, const Case& c) {
    QVariantMap row{{"Qty", 1}, {"Amt", 80}, {"Price", 80}};
    for (auto it = c.row.begin(); it != c.row.end(); ++it) row[it.key()] = it.value();
    t.item(c.name, 1, 80, row);
    t.item("加蛋", 2, 20, {{"ItemType", "A1"}});
    t.item("去冰", 1, 0, {{"ItemType", "T1"}, {"Remark", "少冰"}});
    t.item("紅茶", 1, 30);
}

bool draw(LabelWorld& t, const Case& c, const db::Recordset& rows) {
    if (c.label == Label::P35) return t.w->PrintItem_P35(rows, c.sno, c.split, 4, "L1", 5, 3, "L90P35");
    return t.w->PrintItem_P40(rows, c.sno, c.split, 4, "L1", 5, 3, "WINP40");
}

const QString kP35 = QStringLiteral("L1-0012 [18:05]");
const QString kTable = QStringLiteral("桌: A5-0031");
const QString kP40 = QStringLiteral(" A12 N0007");
const QString kCount = QStringLiteral("12/15 18:05  Q:3/5");
const QString kListing = QStringLiteral("/加蛋*2/去冰-少冰");
const QString kMarked = QStringLiteral("加蛋 去冰");
const QString kUnmarked;

// The names of the rows the last label listed.
QString listed(LabelWorld& t) {
    QStringList names;
    for (const qint64 rno : t.w->listedAddOns())
        names << t.value(QStringLiteral("SELECT ItemName FROM ORDERI WHERE RNo = ?"), {rno});
    return names.join(u' ');
}

}  // namespace

TEST(LabelP35P40, DrawsEveryCase) {
    const auto P35 = Label::P35;
    const auto P40 = Label::P40;
    const std::vector<Case> cases = {
        // L90P35 headers and short names.
        {"single", P35, "可樂", {}, 0, "0012", 0, "", {kP35, kTable, "line", "可樂x1", " $80", kListing}, kMarked},
        {"unit", P35, "可樂", {}, 0, "0012", 3, "", {"L1-0012-3 18:05", kTable, "line", "可樂", " $80", kListing}, kMarked},
        {"reprint", P35, "可樂", {}, 0, "補0012", 0, "",
         {"L1-補0012 [18:05]", kTable, "line", "可樂x1", " $80", kListing}, kMarked},
        {"return", P35, "可樂", {{"Qty", -2}, {"Amt", -160}, {"Remark", "少冰"}}, 0, "0012", 0, "",
         {kP35, kTable, "line", "[退]可樂 2份[少冰]", kListing}, kMarked},
        {"rush", P35, "可樂", {{"Qty", 0}, {"Amt", 0}, {"Remark", "少冰"}}, 0, "0012", 0, "",
         {kP35, kTable, "line", "[快]可樂[少冰]"}, kUnmarked},
        // Length rules: 6 and 7 characters on single labels, 7 and 8 on unit labels.
        {"single 6", P35, "六個字的品名", {}, 0, "0012", 0, "", {kP35, kTable, "line", "六個字的品名x1", " $80", kListing}, kMarked},
        {"single 7", P35, "七個字的菜品名", {}, 0, "0012", 0, "", {kP35, kTable, "line", "七個字的菜品名x1 $80", kListing}, kMarked},
        {"unit 7", P35, "七個字的菜品名", {}, 0, "0012", 1, "", {"L1-0012-1 18:05", kTable, "line", "七個字的菜品名", " $80", kListing}, kMarked},
        {"unit 8", P35, "八個字的菜品名稱", {}, 0, "0012", 1, "", {"L1-0012-1 18:05", kTable, "line", "八個字的菜品名稱 $80", kListing}, kMarked},
        // Prices switched off.
        {"no price", P35, "可樂", {}, 0, "0012", 0, "Y", {kP35, kTable, "line", "可樂x1", kListing}, kMarked},
        {"no price with remark", P35, "可樂", {{"Remark", "少冰"}}, 0, "0012", 0, "Y",
         {kP35, kTable, "line", "可樂x1", "[少冰] ", kListing}, kMarked},
        {"no price unit", P35, "可樂", {}, 0, "0012", 2, "Y", {"L1-0012-2 18:05", kTable, "line", "可樂", " ", kListing}, kMarked},
        // Names: on the house, market price, size caption.
        {"on the house", P35, "可樂", {{"Amt", 0}, {"DelMark", "f"}}, 0, "0012", 0, "",
         {kP35, kTable, "line", "[招待]可樂x1", " $0", kListing}, kMarked},
        {"deleted, not free", P35, "可樂", {{"DelMark", "F"}}, 0, "0012", 0, "",
         {kP35, kTable, "line", "可樂x1", " $80", kListing}, kMarked},
        {"free, not deleted", P35, "可樂", {{"Amt", 0}, {"DelMark", "D"}}, 0, "0012", 0, "",
         {kP35, kTable, "line", "可樂x1", " $0", kListing}, kMarked},
        {"market price", P35, "魚", {{"PriceCap", "時價"}, {"Price", 350}, {"Amt", 350}}, 0, "0012", 0, "",
         {kP35, kTable, "line", "魚-時價(350)x1 $350", kListing}, kMarked},
        {"size caption", P35, "魚", {{"PriceCap", "大"}}, 0, "0012", 0, "", {kP35, kTable, "line", "魚-大x1", " $80", kListing}, kMarked},
        // Where the listing stops or is left out.
        {"item is the last row", P35, "可樂", {}, 3, "0013", 0, "", {"L1-0013 [18:05]", kTable, "line", "紅茶x1", " $30"}, kUnmarked},
        {"item is an add-on", P35, "可樂", {}, 1, "0013", 0, "",
         {"L1-0013 [18:05]", kTable, "line", "加蛋x2", " $20", "/去冰-少冰"}, QStringLiteral("去冰")},

        // WINP40.
        {"single", P40, "可樂", {{"Remark", "少冰"}}, 0, "0012", 0, "",
         {kP40, kCount, "line", "可樂x1[少冰] $80", kListing}, kMarked},
        {"sequence 12345", P40, "可樂", {{"TblSeq", 12345}}, 0, "0012", 0, "",
         {" A12 N12345", kCount, "line", "可樂x1 $80", kListing}, kMarked},
        {"NULL fields", P40, "可樂", {{"TblName", QVariant()}, {"Remark", QVariant()}, {"PriceCap", QVariant()}}, 0, "0012", 0, "",
         {"  N0007", kCount, "line", "可樂x1 $80", kListing}, kMarked},
        {"unit", P40, "可樂", {{"Remark", "少冰"}}, 0, "0012", 2, "", {kP40, kCount, "line", "可樂[少冰] $80", kListing}, kMarked},
        {"no price does nothing", P40, "可樂", {}, 0, "0012", 0, "Y", {kP40, kCount, "line", "可樂x1 $80", kListing}, kMarked},
        {"return", P40, "可樂", {{"Qty", -1}, {"Amt", -80}}, 0, "0012", 0, "", {kP40, kCount, "line", "[退]可樂 1份", kListing}, kMarked},
        {"rush", P40, "可樂", {{"Qty", 0}, {"Amt", 0}}, 0, "0012", 0, "", {kP40, kCount, "line", "[快]可樂"}, kUnmarked},
        {"reprint", P40, "可樂", {}, 0, "補0012", 0, "", {kP40, kCount, "line", "可樂x1 $80", kListing}, kMarked},
        {"on the house", P40, "可樂", {{"Amt", 0}, {"DelMark", "F"}}, 0, "0012", 0, "", {kP40, kCount, "line", "[招待]可樂x1 $0", kListing}, kMarked},
        {"market price", P40, "魚", {{"PriceCap", "時價"}, {"Price", 350}, {"Amt", 350}}, 0, "0012", 0, "",
         {kP40, kCount, "line", "魚-時價(350)x1 $350", kListing}, kMarked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label == Label::P35 ? "L90P35 " : "WINP40 ") + c.what);
        LabelWorld t;
        if (!c.noPrice.isEmpty()) t.param("KPLabelNoPrice", c.noPrice);
        round(t, c);
        t.begin();
        const db::Recordset rows = t.rowsAt(c.index);
        const QString item = rows.field(QStringLiteral("ItemName")).text();
        ASSERT_TRUE(draw(t, c, rows));
        EXPECT_EQ(t.lines(), c.lines);
        EXPECT_EQ(listed(t), c.listed);
        // A label marks nothing itself.
        EXPECT_EQ(t.value("SELECT count(*) FROM ORDERI WHERE KSMark <> ''"), "0");
        EXPECT_EQ(rows.field(QStringLiteral("ItemName")).text(), item) << "the caller's rows stay on the item";
        EXPECT_EQ(t.run(c.lines[3].left(2)).font.size, 12);
        EXPECT_EQ(t.errorLog(), "");
    }
}

namespace {

class ListedMarks : public ::testing::TestWithParam<kp::test::DbKind> {
protected:
    void SetUp() override { KP_REQUIRE_DB_KIND(GetParam()); }
};

// The round of `round` with its order header, labelled by the label job.
bool labelRound(LabelWorld& t, const char* type) {
    t.exec("INSERT INTO ORDERH (OrderPID, TblName, AreaNo, CustTotal, Remark) VALUES ('A5-0031', 'A12', 1, 4, '')");
    round(t, Case{"", Label::P35, "可樂", {}, 0, "0012", 0, "", {}, ""});
    QString mark;
    return t.w->PrintKPort("A5-0031", "12:00:00", "L1", "L1", mark, type);
}

}  // namespace

// Through the label job: the listed add-on rows get the item's number once
// the labels are accepted.
TEST_P(ListedMarks, TheJobMarksTheListedRowsWithTheirItem) {
    for (const char* type : {"L90P35", "WINP40"}) {
        SCOPED_TRACE(type);
        LabelWorld t(GetParam());
        ASSERT_TRUE(labelRound(t, type));
        EXPECT_EQ(t.mark("可樂") + ' ' + t.mark("加蛋") + ' ' + t.mark("去冰") + ' ' + t.mark("紅茶"),
                  "0001 0001 0001 0002");
        EXPECT_EQ(t.errorLog(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ListedMarks, ::testing::ValuesIn(kp::test::allDbKinds()), kp::test::dbKindName);

// A mark the database refuses is recorded once; the other rows are marked.
TEST(LabelP35P40, AMarkTheDatabaseRefusesIsRecordedAndTheOthersAreWritten) {
    LabelWorld t;
    t.exec("CREATE TRIGGER nomark BEFORE UPDATE ON ORDERI WHEN OLD.ItemName = '紅茶' "
           "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    ASSERT_TRUE(labelRound(t, "L90P35"));
    EXPECT_EQ(t.mark("可樂") + ' ' + t.mark("加蛋") + ' ' + t.mark("去冰") + ' ' + t.mark("紅茶"), "0001 0001 0001 ");
    EXPECT_EQ(t.errorLog().count("處理程序:"), 1);
    EXPECT_TRUE(t.errorLog().contains("disk full"));
}
