// The check lists end to end on a fresh POS database with folder printers
// and the recording back end: the head, the row loop in each layout, the
// titles, the free marks and the hand-offs between the layouts.

#include "checklistlines.h"

#include "foundation/globals.h"
#include "platform/os/program.h"

#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

using namespace kp;
using kp::test::bodyOf;
using kp::test::checkItem;
using kp::test::printLayout;
using Globals = kp::test::CheckListGlobals;
using kp::test::styledLines;
using kp::test::TicketWorld;

namespace {

// The rows of the row-loop fixture, in item order: an item with two
// add-ons, a hidden row and an orphan add-on, a rule row, a set with an
// "S3" part, a return, a "!R" row, a free item with trailing add-ons.
void rowLoopFixture(TicketWorld& t) {
    // Item order matters from here on, because a row typed as an add-on is printed with the item
    // stored above it.
    t.header();
    checkItem(t, "牛肉麵", 1, 120, {{"Remark", "小辣"}});
    // Both add-ons follow a printed item, so they share one row beneath it: "-加蛋 加麵*2-少鹽 ". A
    // quantity of 1 is not shown, 2 becomes "*2", and a remark follows a dash. Their amounts 10
    // and 20 do not appear.
    checkItem(t, "加蛋", 1, 10, {{"ItemType", "A1"}});
    checkItem(t, "加麵", 2, 20, {{"ItemType", "AN"}, {"Remark", "少鹽"}});
    // No expected list has a row for this name, yet it still takes a number in the FALMO list,
    // where 牛肉麵 is 01 and the next printed item is 03.
    checkItem(t, "秘製-.", 1, 0);
    // Same ItemType as 加蛋, but the item above it is hidden, so there is no printed row to hang it
    // under. It gets a row of its own, in parentheses, with its own quantity and amount.
    checkItem(t, "加辣", 1, 10, {{"ItemType", "A1"}});
    checkItem(t, "------", 0, 0);
    // The set head prints like a plain item, its "S2" part gets a leading dash (～ for MELVO), and
    // its "S3" part gets no row. The "S3" part still uses up a FALMO number: 雞排 is 06 and 排骨 is
    // 08.
    checkItem(t, "套餐", 1, 300, {{"ItemType", "S1"}});
    checkItem(t, "雞排", 1, 0, {{"ItemType", "S2"}});
    checkItem(t, "湯", 1, 0, {{"ItemType", "S3"}});
    // The negative quantity turns the row red and puts 退單 in the amount column in place of -120.
    // The "!R" row below is red too, but keeps its amount of 100.
    checkItem(t, "排骨", -1, -120, {{"Remark", "不要洋蔥"}});
    checkItem(t, "雞腿!R", 1, 100);
    // Amount 0 together with a Price of 30 makes this a free item, marked 招待. 雞排 above also has
    // amount 0 but prints a plain 0.
    checkItem(t, "紅茶", 1, 0, {{"Price", 30}});
    // The list ends with these two, so their shared row has to be printed without a following item
    // to close the group.
    checkItem(t, "少冰", 1, 0, {{"ItemType", "T1"}});
    checkItem(t, "去糖", 1, 0, {{"ItemType", "TN"}});
}

// Goes through Print_KList, the entry that may hand over to another layout, and returns its result
// so that a test can stop with ASSERT_TRUE before reading a dump.
bool printKList(TicketWorld& t, const QString& printer = QStringLiteral("K1")) {
    return t.w->Print_KList(t.orderPID, t.orderTime, printer);
}

}  // namespace

TEST(CheckList, TypicalList) {
    // Declared before the TicketWorld and therefore destroyed after it; the other tests keep the
    // same order.
    Globals g;
    TicketWorld t;
    t.param("KListRemark", "謝謝光臨");
    rowLoopFixture(t);
    ASSERT_TRUE(printKList(t));
    EXPECT_EQ(t.jobCount(), 1);
    const QStringList all = styledLines(t.dump());
    // The order of the colour lines matters as much as the rows. Each red row stands between a
    // switch to red and a switch back to black, and the rows after the first switch print in 細明體
    // instead of Arial, down to the count line and the closing remark. The count of 8 is not the
    // number of item rows: seven rows with a quantity are printed, so a row that prints no item is
    // counted as well.
    EXPECT_EQ(all, (QStringList{
                       "black Arial 17 (菜口單) A5-0031",
                       "black Arial 10  單 號: 0001     POS: P01",
                       "black Arial 10  點 單: 12:00    人員: S01",
                       "black Arial 10  客 數: 4",
                       "line",
                       "row black Arial 10       品名|數量|金額",
                       "line",
                       "row black Arial 12 牛肉麵[小辣]|1|120",
                       "row black Arial 12 |-加蛋 加麵*2-少鹽 ",
                       "row black Arial 12  (加辣)|1|10",
                       "line",
                       "row black Arial 12 套餐|1|300",
                       "row black Arial 12 -雞排|1|0",
                       "red 8 cpi (RED) 8           ",
                       "row red 細明體 12 排骨[不要洋蔥]|-1|退單",
                       "black 8 cpi 8           ",
                       "red 8 cpi (RED) 8           ",
                       "row red 細明體 12 雞腿!R|1|100",
                       "black 8 cpi 8           ",
                       "row black 細明體 12 紅茶|1|招待",
                       "row black 細明體 12 |-少冰 去糖 ",
                       "line",
                       "black 細明體 12  <共8項>",
                       "black Arial 12 2024/03/15",
                       "black 細明體 12 謝謝光臨",
                       "none control 12 C",
                       "buzzer",
                   }));
    // The styled lines reduce each rule to the word "line", so its coordinates, like the job
    // title, have to be checked in the raw dump.
    const QString dump = t.dump();
    EXPECT_TRUE(dump.startsWith(QStringLiteral("title \"[菜口單][出單機_K1][桌次_A5-0031] 時間: 12:00:00\"")));
    // Header and closing rules from TMXLT across the line width; the rule
    // row from the margin + 100 to 3000.
    EXPECT_TRUE(dump.contains(QRegularExpression(QStringLiteral("\\nline 90,\\d+ 3770,\\d+\\n"))));
    EXPECT_TRUE(dump.contains(QRegularExpression(QStringLiteral("\\nline 100,\\d+ 3000,\\d+\\n"))));
    // One list has been printed on a new database, so the counter row for KL already holds 2 as
    // the next number. NoBy is the list's date 2024/03/15 without the slashes.
    EXPECT_EQ(t.value("SELECT NoCode || '/' || NoBy || '/' || NoNext FROM xxNO"), "KL/20240315/2");
    EXPECT_TRUE(t.textLog().contains("菜口單列印:A5-0031/12:00:00/K1"));
    EXPECT_TRUE(t.textLog().contains("列印菜口單:A5-0031/12:00:00"));
    EXPECT_EQ(t.w->vsp().TableBorder(), 4);
    // A true result alone would not show a problem that was only logged or shown in a message box,
    // so both are checked to be empty.
    EXPECT_EQ(t.errorLog(), "");
    EXPECT_TRUE(t.env.notifier.boxes.empty());
}

// The row loop of the same fixture in each layout that changes it.
TEST(CheckList, RowLoopPerLayout) {
    struct Case {
        const char* what;
        char layout;  // as printLayout takes it
        QString custApp;
        QVariantMap params;    // xxPARAM
        QVariantMap registry;  // DO3/KP
        // Holds what stands between the column heading and the closing rule, colour switches
        // included, so a missing switch back to black fails the case too.
        QStringList body;
        // Kept apart from the body because its style can differ from the rows: with KPListFontSize
        // 14 the rows grow to 14 while the count stays at 12.
        QString count;
    };
    // Without amounts the default row size is 13 instead of 12, the remark gets a space before its
    // bracket, and the free mark moves from the amount column to the name, as in "紅茶[招待]". The
    // English list drops the amounts with no setting and puts remarks on red rows of their own;
    // MELVO does the latter too but keeps the amounts. The English and older cases set
    // KPListFontBold to show that it changes nothing there, and the older one sets ZR with
    // KPNoFreeRemark for the same reason.
    const Case cases[] = {
        {"without amounts, bold, size 14",
         'K',
         "",
         {{"KPListFontBold", "Y"}, {"KPListFontSize", "14"}},
         {{"chkKListNoAmt", "Y"}},
         {
             "row black Arial 14 bold 牛肉麵 [小辣]|1",
             "row black Arial 14 bold |-加蛋 加麵*2-少鹽 ",
             "row black Arial 14 bold  (加辣)|1",
             "line",
             "row black Arial 14 bold 套餐|1",
             "row black Arial 14 bold -雞排|1",
             "red 8 cpi (RED) 8 bold           ",
             "row red 細明體 14 bold 排骨 [不要洋蔥]|-1",
             "black 8 cpi 8 bold           ",
             "red 8 cpi (RED) 8 bold           ",
             "row red 細明體 14 bold 雞腿!R|1",
             "black 8 cpi 8 bold           ",
             "row black 細明體 14 bold 紅茶[招待]|1",
             "row black 細明體 14 bold |-少冰 去糖 ",
         },
         "black 細明體 12 bold  <共8項>"},
        {"FALMO numbers the rows it visits",
         'K',
         "FALMO",
         {},
         {{"chkKListNoAmt", "Y"}},
         {
             "row black Arial 13 01.牛肉麵 [小辣]|1",
             "row black Arial 13 |-加蛋 加麵*2-少鹽 ",
             "row black Arial 13  (03.加辣)|1",
             "line",
             "row black Arial 13 05.套餐|1",
             "row black Arial 13 -06.雞排|1",
             "red 8 cpi (RED) 8           ",
             "row red 細明體 13 08.排骨 [不要洋蔥]|-1",
             "black 8 cpi 8           ",
             "red 8 cpi (RED) 8           ",
             "row red 細明體 13 09.雞腿!R|1",
             "black 8 cpi 8           ",
             "row black 細明體 13 10.紅茶[招待]|1",
             "row black 細明體 13 |-少冰 去糖 ",
         },
         "black 細明體 12  <共8項>"},
        {"English",
         'E',
         "",
         {{"KPListFontBold", "Y"}},
         {},
         {
             "row black Arial 12 牛肉麵|1",
             "red 8 cpi (RED) 8           ",
             "row red Arial 12  [小辣]",
             "row red Arial 12 |-加蛋 加麵*2-少鹽 ",
             "black 8 cpi 8           ",
             "row black Arial 12  (加辣)|1",
             "line",
             "row black Arial 12 套餐|1",
             "row black Arial 12 -雞排|1",
             "red 8 cpi (RED) 8           ",
             "row red Arial 12 排骨|-1",
             "red 8 cpi (RED) 8           ",
             "row red Arial 12  [不要洋蔥]",
             "black 8 cpi 8           ",
             "red 8 cpi (RED) 8           ",
             "row red Arial 12 雞腿!R|1",
             "black 8 cpi 8           ",
             "row black Arial 12 紅茶[Free]|1",
             "row black Arial 12 |-少冰 去糖 ",
         },
         "black Arial 12  <Items :8>"},
        {"MELVO",
         'K',
         "MELVO",
         {},
         {},
         {
             "row black Arial 12 牛肉麵|1|120",
             "red 8 cpi (RED) 8   ",
             "row red Arial 12 |小辣",
             "row red Arial 12 |-加蛋 加麵*2-少鹽 ",
             "black 8 cpi 8   ",
             "row black Arial 12  (加辣)|1|10",
             "line",
             "row black Arial 12 套餐|1|300",
             "row black Arial 12 ～雞排|1|0",
             "red 8 cpi (RED) 8           ",
             "row red 細明體 12 排骨|-1|退單",
             "row red 細明體 12 |不要洋蔥",
             "black 8 cpi 8   ",
             "red 8 cpi (RED) 8           ",
             "row red 細明體 12 雞腿!R|1|100",
             "black 8 cpi 8   ",
             "row black Arial 12 紅茶|1|招待",
             "red 8 cpi (RED) 8   ",
             "row red Arial 12 |-少冰 去糖 ",
             "black 8 cpi 8   ",
         },
         "black Arial 12  <共8項>"},
        {"older",
         'W',
         "ZR",
         {{"KPListFontBold", "Y"}, {"KPNoFreeRemark", "Y"}},
         {},
         {
             "row black Arial 12 牛肉麵[小辣]|1|120",
             "row black Arial 12 |-加蛋 加麵*2-少鹽 ",
             "row black Arial 12  (加辣)|1|10",
             "line",
             "row black Arial 12 套餐|1|300",
             "row black Arial 12 -雞排|1|0",
             "red 8 cpi (RED) 8           ",
             "row red Arial 12 排骨[不要洋蔥]|-1|退單",
             "black 8 cpi 8           ",
             "red 8 cpi (RED) 8           ",
             "row red Arial 12 雞腿!R|1|100",
             "black 8 cpi 8           ",
             "row black Arial 12 紅茶|1|招待",
             "row black Arial 12 |-少冰 去糖 ",
         },
         "black Arial 12  <共8項>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Globals g;
        TicketWorld t;
        // Assigned in each case, even when empty, so that a customer code from one case cannot
        // carry over into the next.
        CustApp = c.custApp;
        // Settings have to be stored before printLayout runs. They go in as text whatever type the
        // map holds.
        for (auto it = c.params.begin(); it != c.params.end(); ++it) t.param(it.key(), it.value().toString());
        for (auto it = c.registry.begin(); it != c.registry.end(); ++it) t.registry(it.key(), it.value().toString());
        rowLoopFixture(t);
        ASSERT_TRUE(printLayout(t, c.layout, t.orderTime));
        const QStringList all = styledLines(t.dump());
        EXPECT_EQ(bodyOf(all), c.body);
        // The fixture's own "------" row also yields a "line" inside the body, so the search runs
        // from the end. The count is the line right after the closing rule.
        const qsizetype closing = all.lastIndexOf(QStringLiteral("line"));
        EXPECT_EQ(all.value(closing + 1), c.count);
        EXPECT_EQ(t.errorLog(), "");
    }
}

// The title and the header lines above the column heading, per layout and
// customer option.
TEST(CheckList, TitlesAndHeaderLines) {
    struct Case {
        const char* what;
        // orderTime is the argument of the print call, and empty asks for the whole order. The
        // check number then reads 0000 instead of 0001 and the time stays blank. For ZENTO, 23:50
        // gives a serving time 15 minutes later, which wraps past midnight to 00:05.
        QString custApp, hideCheckNo, orderPID, orderTime;
        // CustCount01 3 and CustCount02 2 become "[大人: 3位, 小孩: 2位]" for FALMO. The children's part
        // is left out when CustCount02 is not given, and the 客 數 line stays at 4 either way.
        QVariantMap header;    // ORDERH overrides
        // KPListFontBold makes the whole standard head bold but leaves the English and
        // second-station heads plain. The MELVO dine-in head turns bold without it, from the table
        // name line onwards.
        QVariantMap params;    // xxPARAM
        QVariantMap registry;  // DO3/KP
        char layout;           // 'K' standard, 'E' English, 'M' MELVO (through Print_KList), '2' second station
        // Shows how far the red reaches. A take-out order goes back to black right after the
        // title, while a red area keeps the whole standard head red. MELVO goes back to black
        // before the check number line in both.
        QStringList head;
    };
    const QString std1 = "black Arial 10  點 單: 12:00    人員: S01";
    const QString std2 = "black Arial 10  客 數: 4";
    // Kept apart from the other two lines because HideCheckNo "Y" and chkNoSeqNo "Y" both remove
    // it while the rest of the head stays.
    const QString no1 = "black Arial 10  單 號: 0001     POS: P01";
    // With HideCheckNo "Y" the title shows hours and minutes followed by a 1 instead of the order
    // code: 12:34:56 gives 12341. A stored BillTime wins over the order time, so 13:05:00 gives
    // 13051 while the 點 單 line still says 12:00. A whole order with no bill time leaves just the
    // 1. With chkNoSeqNo the title is cut to the table name, A5-0031 becoming A5.
    const Case cases[] = {
        {"order code", "", "", "A5-0031", "12:00:00", {}, {}, {}, 'K',
         {"black Arial 17 (菜口單) A5-0031", no1, std1, std2}},
        {"bill time, none stored", "", "Y", "A5-0031", "12:34:56", {}, {}, {}, 'K',
         {"black Arial 17 (菜口單) 12341", "black Arial 10  點 單: 12:34    人員: S01", std2}},
        {"bill time", "", "Y", "A5-0031", "12:00:00", {{"BillTime", "2024-03-15 13:05:00"}}, {}, {}, 'K',
         {"black Arial 17 (菜口單) 13051", std1, std2}},
        {"bill time, whole order", "", "Y", "A5-0031", "", {}, {}, {}, 'K',
         {"black Arial 17 (菜口單) 1", "black Arial 10  點 單:     人員: S01", std2}},
        {"table name", "", "", "A5-0031", "12:00:00", {}, {}, {{"chkNoSeqNo", "Y"}}, 'K',
         {"black Arial 17 (菜口單) A5", std1, std2}},
        {"whole order", "", "", "A5-0031", "", {}, {}, {}, 'K',
         {"black Arial 17 (菜口單) A5-0031", "black Arial 10  單 號: 0000     POS: P01",
          "black Arial 10  點 單:     人員: S01", std2}},
        {"bold title", "", "", "A5-0031", "12:00:00", {}, {{"KPListFontBold", "Y"}}, {}, 'K',
         {"black Arial 17 bold (菜口單) A5-0031", "black Arial 10 bold  單 號: 0001     POS: P01",
          "black Arial 10 bold  點 單: 12:00    人員: S01", "black Arial 10 bold  客 數: 4"}},
        {"merged tables and FALMO guests", "FALMO", "", "A5-0031", "12:00:00",
         {{"Remark", "桌數:2"}, {"CustCount01", 3}, {"CustCount02", 2}}, {}, {}, 'K',
         {"black Arial 17 (菜口單) A5-0031", "black Arial 11    .桌數:2/A6.", "black Arial 12 [大人: 3位, 小孩: 2位]",
          no1, std1, std2}},
        {"FALMO without children", "FALMO", "", "A5-0031", "12:00:00", {{"CustCount01", 3}}, {}, {}, 'K',
         {"black Arial 17 (菜口單) A5-0031", "black Arial 12 [大人: 3位]", no1, std1, std2}},
        {"ZENTO past midnight", "ZENTO", "", "A5-0031", "23:50:00", {}, {}, {}, 'K',
         {"black Arial 17 (菜口單) A5-0031", "black Arial 12 點餐時間: 23:50", "black Arial 12 出餐時間: 00:05"}},
        {"ZENTO, whole order", "ZENTO", "", "A5-0031", "", {}, {}, {}, 'K',
         {"black Arial 17 (菜口單) A5-0031", "black Arial 12 點餐時間: ", "black Arial 12 出餐時間: "}},
        {"take-out", "", "", "外帶-01", "12:00:00", {}, {}, {}, 'K',
         {"red 8 cpi (RED) 8  ", "red 8 cpi (RED) 17 (菜口單) 外帶-01", "black 8 cpi 8  ",
          "black 8 cpi 10  單 號: 0001     POS:", "black 8 cpi 10 P01", "black 8 cpi 10  點 單: 12:00    人員:",
          "black 8 cpi 10 S01", "black 8 cpi 10  客 數: 4"}},
        {"red area", "", "", "A5-0031", "12:00:00", {{"AreaNo", 2}}, {}, {}, 'K',
         {"red 8 cpi (RED) 8 <RED>", "red 8 cpi (RED) 17 (菜口單) A5-0031", "red 8 cpi (RED) 10  單 號: 0001     POS:",
          "red 8 cpi (RED) 10 P01", "red 8 cpi (RED) 10  點 單: 12:00    人員:", "red 8 cpi (RED) 10 S01",
          "red 8 cpi (RED) 10  客 數: 4"}},
        {"English", "", "", "A5-0031", "12:00:00", {}, {{"PrintOrderAddNo", "Y"}, {"KPListFontBold", "Y"}}, {}, 'E',
         {"black Arial 17 Table: A5-0031", "black Arial 15  Guest: 4", "black Arial 15  Table: A5",
          "black Arial 15  Server: S01", "black Arial 15  Time: 12:00  2024/03/07"}},
        {"English, whole order", "", "", "A5-0031", "", {}, {}, {}, 'E',
         {"black Arial 17 Table: A5-0031", "black Arial 15  Guest: 4", "black Arial 15  Table: A5",
          "black Arial 15  Server: S01", "black Arial 15  Time:   2024/03/07"}},
        {"MELVO dine-in", "MELVO", "", "A5-0031", "12:00:00", {}, {{"PrintOrderAddNo", "Y"}}, {}, 'M',
         {"black Arial 17 (菜口單) ", "red 8 cpi (RED) 8  ", "red Arial 20 bold   A5", "black 8 cpi 8 bold  ",
          "black Arial 10 bold  單 號: 0001     POS: P01", "black Arial 10 bold  點 單: 12:00    人員: S01",
          "black Arial 10 bold  客 數: 4"}},
        {"MELVO in a red area", "MELVO", "", "A5-0031", "12:00:00", {{"AreaNo", 2}}, {}, {}, 'M',
         {"red 8 cpi (RED) 8  ", "red Arial 17 (菜口單) ", "red Arial 20 bold   A5", "black 8 cpi 8 bold  ",
          "black Arial 10 bold  單 號: 0001     POS: P01", "black Arial 10 bold  點 單: 12:00    人員: S01",
          "black Arial 10 bold  客 數: 4"}},
        {"MELVO take-out", "MELVO", "", "外帶-01", "12:00:00", {}, {}, {}, 'M',
         {"red 8 cpi (RED) 8  ", "red Arial 17 (菜口單) 外帶-01", "black 8 cpi 8  ",
          "black Arial 10  單 號: 0001     POS: P01", "black Arial 10  點 單: 12:00    人員: S01",
          "black Arial 10  客 數: 4"}},
        {"second station", "FALMO", "", "A5-0031", "12:00:00", {}, {{"PrintOrderAddNo", "Y"}, {"KPListFontBold", "Y"}},
         {}, '2', {"black Arial 17 [菜口-K] A5-0031", no1, std1, std2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Globals g;
        TicketWorld t;
        CustApp = c.custApp;
        HideCheckNo = c.hideCheckNo;
        t.orderPID = c.orderPID;
        // The order keeps a real time even when the case prints with an empty one. The empty time
        // goes only to the print call below, which takes c.orderTime and not t.orderTime.
        t.orderTime = c.orderTime.isEmpty() ? QStringLiteral("12:00:00") : c.orderTime;
        for (auto it = c.params.begin(); it != c.params.end(); ++it) t.param(it.key(), it.value().toString());
        for (auto it = c.registry.begin(); it != c.registry.end(); ++it) t.registry(it.key(), it.value().toString());
        // Stored in every case, but it has an effect only where the header is given AreaNo 2; the
        // RED remark of the area is what colours the head.
        t.insert("TBLAREA", {{"AreaNo", 2}, {"AreaName", "VIP"}, {"Remark", "RED"}});
        t.header(c.header);
        // A partner of the merged table, and a closed one that is not.
        t.insert("ORDERH", {{"OrderPID", "A6-0032"}, {"TblName", "A6"}, {"Remark", "主:A5"}, {"CheckNo", "0001-0032"}});
        // Points to A5 just like A6, but is dated the day before the list's 2024/03/15, and the
        // expected line "桌數:2/A6" leaves it out. Both rows exist in every case, so they also show
        // that partners alone add no line when the header has no 桌數 remark.
        t.insert("ORDERH", {{"OrderPID", "A7-0033"}, {"TblName", "A7"}, {"Remark", "主:A5"}, {"OPDate", "2024-03-14"}});
        checkItem(t, "牛肉麵", 1, 120);
        ASSERT_TRUE(printLayout(t, c.layout, c.orderTime));
        const QStringList all = styledLines(t.dump());
        // The head ends at the first rule. If no rule were printed, indexOf would give -1, mid
        // would return the whole list, and the comparison would fail.
        EXPECT_EQ(all.mid(0, all.indexOf(QStringLiteral("line"))), c.head);
        EXPECT_EQ(t.errorLog(), "");
    }
}

// A later round of the order carries its ordinal in the standard title only.
TEST(CheckList, AddOnRoundTitle) {
    Globals g;
    TicketWorld t;
    t.param("PrintOrderAddNo", "Y");
    t.header();
    checkItem(t, "牛肉麵", 1, 120);
    // The different OrderTime is what makes this a second round of the same order.
    checkItem(t, "紅茶", 1, 30, {{"OrderTime", "12:30:00"}});
    ASSERT_TRUE(t.w->Print_KList(t.orderPID, "12:30:00", QStringLiteral("K1")));
    // The ordinal counts the rounds after the first, so the second round at 12:30 is "+1". The
    // prefix 加點: comes with it.
    EXPECT_EQ(styledLines(t.dump()).value(0), "black Arial 17 (菜口單) 加點:A5-0031 +1");
    // Same order and same setting, but the first round gets neither the prefix nor a "+0".
    ASSERT_TRUE(t.w->Print_KList(t.orderPID, "12:00:00", QStringLiteral("K1")));
    EXPECT_EQ(styledLines(t.dump()).value(0), "black Arial 17 (菜口單) A5-0031");
    // Repeats the 12:30 round through the older layout, so the plain title here is due to the
    // layout and not to the time.
    ASSERT_TRUE(t.w->Print_KList_WK(t.orderPID, "12:30:00", QStringLiteral("K1")));
    EXPECT_EQ(styledLines(t.dump()).value(0), "black Arial 17 (菜口單) A5-0031");
}

// The free mark of a free item (amount 0, price above 0) and the cut of its
// remark, by customer code, KPNoFreeRemark and layout.
TEST(CheckList, FreeMarks) {
    struct Case {
        const char* what;
        // noFreeRemark and noAmt are written as they stand to KPNoFreeRemark and chkKListNoAmt, so
        // "N" is a stored value here and not an absent one.
        QString custApp, noFreeRemark, noAmt;
        char layout;  // 'K' standard, 'W' older, '2' second station, 'E' English
        QString row;
    };
    // ZR drops the 招待 mark in the standard list, with or without KPNoFreeRemark. The cut needs
    // both ZR and "Y": it removes what stands before the "*", so 去冰*少糖 becomes *少糖. The first two
    // rows have "Y" without ZR and keep the full remark. The older and second-station layouts
    // ignore both, and the English one prints [Free] with no remark.
    const Case cases[] = {
        {"amounts", "", "Y", "N", 'K', "row black Arial 12 紅茶[去冰*少糖]|1|招待"},
        {"no amounts", "", "Y", "Y", 'K', "row black Arial 13 紅茶 [去冰*少糖][招待]|1"},
        {"ZR, amounts", "ZR", "N", "N", 'K', "row black Arial 12 紅茶[去冰*少糖]|1|"},
        {"ZR cut, amounts", "ZR", "Y", "N", 'K', "row black Arial 12 紅茶[*少糖]|1|"},
        {"ZR cut, no amounts", "ZR", "Y", "Y", 'K', "row black Arial 13 紅茶 [*少糖]|1"},
        {"older, ZR", "ZR", "Y", "N", 'W', "row black Arial 12 紅茶[去冰*少糖]|1|招待"},
        {"second station, ZR", "ZR", "Y", "Y", '2', "row black Arial 13 紅茶 [去冰*少糖][招待]|1"},
        {"English, ZR", "ZR", "Y", "N", 'E', "row black Arial 12 紅茶[Free]|1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Globals g;
        TicketWorld t;
        CustApp = c.custApp;
        t.param("KPNoFreeRemark", c.noFreeRemark);
        t.registry("chkKListNoAmt", c.noAmt);
        t.header();
        checkItem(t, "紅茶", 1, 0, {{"Price", 30}, {"Remark", "去冰*少糖"}});
        ASSERT_TRUE(printLayout(t, c.layout, t.orderTime));
        // The filter removes colour switches and rules so that the item row comes first. If
        // nothing were printed, value(0) would be an empty string and the comparison would fail.
        EXPECT_EQ(bodyOf(styledLines(t.dump())).filter(QRegularExpression(QStringLiteral("^row "))).value(0), c.row);
    }
}

// Names, captions, remarks and add-on lists are cells, never mark-up.
TEST(CheckList, CellsAreData) {
    Globals g;
    TicketWorld t;
    t.header();
    // "|" and ";" occur in both the name and the remark, and all of it must end up in the first
    // cell: the expected row reads A|B;C, then the caption as "-大", then the remark in brackets,
    // before quantity 2 and amount 100.
    checkItem(t, "A|B;C", 2, 100, {{"Remark", "x;y|z"}, {"PriceCap", "大"}});
    // The name already ends in a bracketed caption, and the expected row does not add 小 to it.
    checkItem(t, "湯麵(大)", 1, 80, {{"PriceCap", "小"}});
    // An add-on's text goes into a shared row built from several items, so its name and remark are
    // tested for separators apart from those of a normal item.
    checkItem(t, "加;蛋|", 1, 10, {{"ItemType", "A1"}, {"Remark", "a|b"}});
    ASSERT_TRUE(printKList(t));
    EXPECT_EQ(bodyOf(styledLines(t.dump())), (QStringList{"row black Arial 12 A|B;C-大[x;y|z]|2|100",
                                                           "row black Arial 12 湯麵(大)|1|80",
                                                           "row black Arial 12 |-加;蛋|-a|b "}));
}

// Which layout prints for each entry, customer code and PrintKListENG.
TEST(CheckList, HandOffs) {
    struct Case {
        const char* what;
        char entry;  // 'K' Print_KList, 'W' Print_KList_WK, '2' Print_KList2
        QString custApp, english;
        QString title;  // first line
        // True when the list has MELVO's large red line with the table name, which tells that
        // layout apart by more than its title.
        bool tableNameLine;
    };
    // English wins over MELVO when both are set. The older entry still follows PrintKListENG but
    // takes no notice of MELVO, and the second station follows neither.
    const Case cases[] = {
        {"standard", 'K', "", "N", "black Arial 17 bold (菜口單) A5-0031", false},
        {"MELVO", 'K', "MELVO", "N", "black Arial 17 bold (菜口單) ", true},
        {"English", 'K', "", "Y", "black Arial 17 Table: A5-0031", false},
        {"MELVO, then English", 'K', "MELVO", "Y", "black Arial 17 Table: A5-0031", false},
        {"older for MELVO", 'W', "MELVO", "N", "black Arial 17 (菜口單) A5-0031", false},
        {"older, then English", 'W', "", "Y", "black Arial 17 Table: A5-0031", false},
        {"second station never", '2', "MELVO", "Y", "black Arial 17 [菜口-K] A5-0031", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Globals g;
        TicketWorld t;
        CustApp = c.custApp;
        t.param("PrintKListENG", c.english);
        // Needed to tell the layouts apart: the standard title turns bold while the older one
        // stays plain, although their text is the same.
        t.param("KPListFontBold", "Y");
        t.header();
        checkItem(t, "牛肉麵", 1, 120);
        ASSERT_TRUE(printLayout(t, c.entry, t.orderTime));
        // A hand-off has to replace the list, not print a second one after it.
        EXPECT_EQ(t.jobCount(), 1);
        const QStringList all = styledLines(t.dump());
        EXPECT_EQ(all.value(0), c.title);
        EXPECT_EQ(all.contains("red Arial 20 bold   A5"), c.tableNameLine);
        // Only the standard list logs; a hand-off logs nothing after the status.
        const bool standard = c.entry == 'K' && c.custApp.isEmpty() && c.english == "N";
        // The status line is written before any hand-off, so it is expected for each Print_KList
        // call, including those that end up in the MELVO or English layout.
        EXPECT_EQ(t.textLog().contains("菜口單列印:A5-0031/12:00:00/K1"), c.entry == 'K');
        EXPECT_EQ(t.textLog().contains("列印菜口單:"), standard);
        // The second station draws its numbers from a counter of its own, KL2. The other lists
        // share KL, whichever layout prints in the end.
        EXPECT_EQ(t.value("SELECT NoCode FROM xxNO"), c.entry == '2' ? "KL2" : "KL");
    }
}

// The closing: KPListMinLen lowers the closing rule of the standard list
// only; KPAddTblName adds the order code.
TEST(CheckList, Closing) {
    // Both layouts run with identical settings, so a difference in the position of the closing
    // rule comes from the layout alone.
    for (const bool older : {false, true}) {
        SCOPED_TRACE(older ? "older" : "standard");
        Globals g;
        TicketWorld t;
        // Far enough down that a list with one item would close above it; otherwise the setting
        // would have no visible effect.
        t.param("KPListMinLen", "6000");
        t.param("KPAddTblName", "Y");
        t.header();
        checkItem(t, "牛肉麵", 1, 120);
        ASSERT_TRUE(older ? t.w->Print_KList_WK(t.orderPID, t.orderTime, QStringLiteral("K1")) : printKList(t));
        const QString dump = t.dump();
        // The lookahead rejects a match with another rule further down, so this finds the closing
        // rule and not the ones around the column heading. The captured number is its vertical
        // position.
        const QRegularExpression lastRule(QStringLiteral("\\nline 90,(\\d+) 3770,\\d+\\n(?![\\s\\S]*\\nline )"));
        const auto m = lastRule.match(dump);
        ASSERT_TRUE(m.hasMatch());
        EXPECT_EQ(m.captured(1).toInt() == 6000, !older);
        const QStringList all = styledLines(dump);
        const qsizetype closing = all.lastIndexOf(QStringLiteral("line"));
        // The order code comes between the count and the date, in bold 14. The bold stays on, so
        // the date is bold here while it is plain in the typical list.
        EXPECT_EQ(all.mid(closing + 1, 4),
                  (QStringList{"black Arial 12  <共1項>", "black Arial 14 bold A5-0031", "black Arial 12 bold 2024/03/15",
                               "none control 12 C"}));
    }
}

// A return or "!R" row that prints nothing (a rule row, an "S3" part) turns
// red on and off again at once; the next row prints black, in the rows'
// font after a red switch.
TEST(CheckList, RedRowsThatPrintNothing) {
    Globals g;
    TicketWorld t;
    t.header();
    // A quantity of -1 makes this a return and a rule row at once: the red pair is still printed,
    // with just the rule between its two halves.
    checkItem(t, "------", -1, 0);
    // Red because of "!R", yet without a row because of "S3", so the two colour switches follow
    // each other directly.
    checkItem(t, "湯!R", 1, 0, {{"ItemType", "S3"}});
    checkItem(t, "牛肉麵", 1, 120);
    ASSERT_TRUE(printKList(t));
    const QStringList all = styledLines(t.dump());
    EXPECT_EQ(bodyOf(all), (QStringList{"red 8 cpi (RED) 8           ", "line", "black 8 cpi 8           ",
                                         "red 8 cpi (RED) 8           ", "black 8 cpi 8           ",
                                         "row black 細明體 12 牛肉麵|1|120"}));
    // Three items are stored and one item row is printed, but the count is 2, so it must not be
    // worked out from the printed rows. The font changed by the red switch lasts down to this
    // line.
    EXPECT_EQ(all.value(all.lastIndexOf(QStringLiteral("line")) + 1), "black 細明體 12  <共2項>");
}

// The buzzer sounds once at the end of a list, unless chkNoBell is "Y" or
// the printer is "CPrinter".
TEST(CheckList, Buzzer) {
    struct Case {
        const char* what;
        QString noBell, printer;
        bool buzzer;
    };
    const Case cases[] = {
        {"default", "N", "K1", true},
        {"chkNoBell", "Y", "K1", false},
        {"CPrinter", "N", "CPrinter", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Globals g;
        TicketWorld t;
        t.registry("chkNoBell", c.noBell);
        t.header();
        checkItem(t, "牛肉麵", 1, 120);
        ASSERT_TRUE(printKList(t, c.printer));
        // Counted rather than searched for, so a buzzer that sounded twice would fail as well.
        EXPECT_EQ(styledLines(t.dump()).count("buzzer"), c.buzzer ? 1 : 0);
        // Expected to be true in all three cases, so the flag does not tell whether the buzzer
        // really sounded.
        EXPECT_TRUE(t.w->job().KPortBellDone);
    }
}
