// The "WINP35" label: header, item line (returns and rush calls marked
// and without an amount, a unit's amount rounded, a fraction's share on the
// first label) and the feet at the bottom edge.

#include "labelworld.h"

#include "foundation/globals.h"

#include <gtest/gtest.h>
#include <optional>

using namespace kp;
using kp::test::LabelWorld;

namespace {

// Has to match the height in the profile that LabelWorld writes for "L1"; the feet are measured up
// from it.
constexpr int kPageHeight = 1984;  // the test label's height

struct Case {
    const char* what;
    QVariantMap row;  // over the item 牛肉麵, Qty 1, Price 80
    QString custApp;
    std::optional<QString> addOnText;
    std::optional<double> addOnAmt;
    // Printed in a field of 20 bytes, two for a Chinese character: 謝謝光臨 takes 8 and gets 12
    // blanks, while A and nine characters take 19, so the next one is cut in half and shows as
    // "?".
    QString slipRemark;
    QStringList lines;
    // Font size of the item line: 11 up to 22 characters and 10 from 23. The remark and its
    // brackets count, the amount does not: 19 characters with [辣] make 22, and 20 make 23.
    double itemSize = 11;
    // 0 for a single label, otherwise the number of the unit the label is for.
    int split = 0;
};

const QString k20 = QStringLiteral("一二三四五六七八九十一二三四五六七八九十");

}  // namespace

TEST(LabelWinP35, DrawsEveryCase) {
    // The amount is the price plus the add-ons, with a fraction's share on the first label: 2.5 at
    // 80 with add-ons of 20 gives 80 * 1.5 + 20 = 140 on unit 1 and 80 on unit 2, and 0.5 gives 80
    // * 0.5 + 20 = 60. Rounding is for unit labels: 29 + 11.5 stays 40.5 on a single label and
    // becomes 41 on a unit.
    const std::vector<Case> cases = {
        {"plain", {}, "", {}, {}, "", {"18:05-007 數.2/5", "line", "牛肉麵 $80", "[A12-007]"}},
        {"shop TOSK", {}, "TOSK", {}, {}, "", {"18:05-007 數.2/5A1", "line", "牛肉麵 $80", "[A12-007]"}},
        {"sequence 1234", {{"TblSeq", 1234}}, "", {}, {}, "", {"18:05-1234 數.2/5", "line", "牛肉麵 $80", "[A12-1234]"}},
        {"sequence no number", {{"TblSeq", "x"}}, "", {}, {}, "", {"18:05-000 數.2/5", "line", "牛肉麵 $80", "[A12-000]"}},
        {"price caption", {{"PriceCap", "大"}}, "", {}, {}, "", {"18:05-007 數.2/5", "line", "牛肉麵大 $80", "[A12-007]"}},
        {"take-out remark", {{"Remark", "外帶/少辣"}}, "", {}, {}, "",
         {"18:05-007 數.2/5", "line", "牛肉麵[少辣] $80", "[A12-007]"}},
        {"add-ons only", {{"Remark", "外帶"}}, "", "加蛋 ", 20, "",
         {"18:05-007 數.2/5", "line", "牛肉麵[加蛋] $100", "[A12-007]"}},
        {"one slash dropped", {{"Remark", "//辣"}}, "", {}, {}, "",
         {"18:05-007 數.2/5", "line", "牛肉麵[/辣] $80", "[A12-007]"}},
        {"NULL fields", {{"Remark", QVariant()}, {"PriceCap", QVariant()}, {"TblName", QVariant()}}, "", {}, {}, "",
         {"18:05-007 數.2/5", "line", "牛肉麵 $80", "[-007]"}},
        {"sum without noise", {{"Price", 80.1}}, "", "加蛋", 20.2, "",
         {"18:05-007 數.2/5", "line", "牛肉麵[加蛋] $100.3", "[A12-007]"}},
        {"22 characters", {{"ItemName", k20.left(19)}, {"Remark", "辣"}}, "", {}, {}, "",
         {"18:05-007 數.2/5", "line", k20.left(19) + "[辣] $80", "[A12-007]"}, 11},
        {"23 characters", {{"ItemName", k20}, {"Remark", "辣"}}, "", {}, {}, "",
         {"18:05-007 數.2/5", "line", k20 + "[辣] $80", "[A12-007]"}, 10},
        {"return", {{"Qty", -1}, {"Remark", "不要了"}}, "", {}, {}, "",
         {"18:05-007 數.2/5", "line", "[退]牛肉麵[不要了]", "[A12-007]"}},
        {"rush", {{"Qty", 0}}, "", "加蛋 ", 20, "", {"18:05-007 數.2/5", "line", "[快]牛肉麵[加蛋]", "[A12-007]"}},
        {"unit, half away from zero", {{"Price", 29}}, "", "加蛋 ", 11.5, "",
         {"18:05-007 數.2/5", "line", "牛肉麵[加蛋] $41", "[A12-007]"}, 11, 2},
        {"single, not rounded", {{"Price", 29}}, "", "加蛋 ", 11.5, "",
         {"18:05-007 數.2/5", "line", "牛肉麵[加蛋] $40.5", "[A12-007]"}},
        // An item's labels add up to its order: each whole unit its price,
        // the fraction's share with the first; less than one unit its cost.
        {"half a unit", {{"Qty", 0.5}}, "", "加蛋 ", 20, "",
         {"18:05-007 數.2/5", "line", "牛肉麵[加蛋] $60", "[A12-007]"}},
        {"1.5, its one unit", {{"Qty", 1.5}}, "", {}, {}, "",
         {"18:05-007 數.2/5", "line", "牛肉麵 $120", "[A12-007]"}, 11, 1},
        {"2.5, the first unit", {{"Qty", 2.5}}, "", "加蛋 ", 20, "",
         {"18:05-007 數.2/5", "line", "牛肉麵[加蛋] $140", "[A12-007]"}, 11, 1},
        {"2.5, the second unit", {{"Qty", 2.5}}, "", {}, {}, "",
         {"18:05-007 數.2/5", "line", "牛肉麵 $80", "[A12-007]"}, 11, 2},
        {"shop remark padded", {}, "", {}, {}, "謝謝光臨",
         {"18:05-007 數.2/5", "line", "牛肉麵 $80", "[A12]", "謝謝光臨            "}},
        {"shop remark cut in a character", {}, "", {}, {}, "A歡迎光臨本店請多多指教",
         {"18:05-007 數.2/5", "line", "牛肉麵 $80", "[A12]", "A歡迎光臨本店請多多?"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LabelWorld t;
        t.item("牛肉麵", 1, 80, c.row);
        t.begin();
        // The world's constructor clears CustApp and begin() loads the settings, so these two
        // values have to be set after both.
        CustApp = c.custApp;
        t.w->setSlipRemark1(c.slipRemark);
        const db::Recordset rows = t.rowsAt(0);
        // The header's "2/5" comes from the arguments 5 and 2, and its 007 from the row's TblSeq,
        // not from "0012".
        ASSERT_TRUE(t.w->PrintItem_WINP35(rows, "0012", c.split, 4, "L1", 5, 2, "WINP35", c.addOnText, c.addOnAmt));
        EXPECT_EQ(t.lines(), c.lines);
        EXPECT_EQ(t.run(c.lines[2].left(3)).font.size, c.itemSize);
        EXPECT_EQ(t.run("18:05").font.size, 8);
        // Without a shop remark there is one foot, table and sequence, at 1984 - 300 = 1684. With
        // one, the table foot moves up to 1534 and drops the sequence, and the remark stands below
        // it at 1764 in size 8.
        if (c.slipRemark.isEmpty()) {
            EXPECT_EQ(t.run(c.lines[3]).y, kPageHeight - 300);
            EXPECT_EQ(t.run(c.lines[3]).font.size, 11);
        } else {
            EXPECT_EQ(t.run(c.lines[3]).y, kPageHeight - 450);
            EXPECT_EQ(t.run(c.lines[4]).y, kPageHeight - 220);
            EXPECT_EQ(t.run(c.lines[4]).font.size, 8);
        }
        EXPECT_EQ(t.env.clock.doEventsCalls, 1);
        EXPECT_EQ(t.errorLog(), "");
        // item() leaves KSMark out of the insert unless a test passes it, so NULL here means that
        // drawing wrote no mark.
        EXPECT_EQ(t.value("SELECT count(*) FROM ORDERI WHERE KSMark IS NOT NULL"), "0");
    }
    CustApp.clear();
}

// An error ends the label: recorded without a box, False, what was drawn
// stays.
TEST(LabelWinP35, AnErrorIsRecordedUnderItsName) {
    LabelWorld t;
    t.item("牛肉麵", 1, 80);
    t.begin();
    // One row exists and the cursor is moved once, so the label is asked for while the set stands
    // on no row.
    const db::Recordset none = t.rowsAt(1);  // past the last row
    EXPECT_FALSE(t.w->PrintItem_WINP35(none, "0012", 0, 4, "L1", 1, 1, "WINP35"));
    EXPECT_TRUE(t.errorLog().contains("處理程序: (PrintItem_WINP35)"));
    EXPECT_TRUE(t.env.notifier.boxes.empty());
}
