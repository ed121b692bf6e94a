// PrintKPort end to end: a fresh POS database, folder printers and the
// recording back end.

#include "ticketworld.h"

#include "render/printconventions.h"

#include "foundation/globals.h"
#include "platform/os/paths.h"
#include "platform/os/program.h"
#include "platform/printdoc/recording.h"
#include "platform/text/numbers.h"
#include "platform/text/cp950.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace kp;
using kp::test::DbKind;
using kp::test::TicketWorld;

namespace {

// The item table's rows (the table head left out).
QStringList itemCells(const TicketWorld& t) {
    // The column heading is printed as a table row too, so it arrives as the first "cell " line
    // and has to go. The add-on line under a dish stays in the result as a row of its own.
    QStringList cells;
    for (const QString& l : t.lines())
        if (l.startsWith(QStringLiteral("cell "))) cells << l.mid(5);
    // removeFirst needs an element, so a ticket that printed no table gives an empty list here and
    // the comparison in the test fails in the normal way.
    if (!cells.isEmpty()) cells.removeFirst();
    return cells;
}

// GoogleTest runs SetUp before the test body, so the kind is checked ahead of the TicketWorld that
// the body builds for it.
class OrderTicketOnEachKind : public ::testing::TestWithParam<DbKind> {
protected:
    void SetUp() override { KP_REQUIRE_DB_KIND(GetParam()); }
};

}  // namespace

// The two add-ons share one line under their dish: a quantity of 1 is left out, 2 reads *2, and
// the remark follows a hyphen. The return carries its remark in angle brackets instead of square
// ones and stands between a red notice and a blank black line that takes the colour back. The name
// A|B;C holds the table's own separators and has to come through unchanged.
TEST_P(OrderTicketOnEachKind, TypicalTicket) {
    TicketWorld t(GetParam());
    t.header();
    t.item("牛肉麵", 2, 240, {{"Remark", "小辣"}});
    t.item("加蛋", 1, 10, {{"ItemType", "A1"}});
    t.item("加麵", 2, 20, {{"ItemType", "AN"}, {"Remark", "少鹽"}});
    t.item("A|B;C", 1, 50);
    t.item("排骨", -1, -120, {{"Remark", "不要洋蔥"}});
    ASSERT_TRUE(t.print());
    EXPECT_EQ(t.w->KPortSlipNo(), 1);
    // The return is the last row stored, so this also requires returned rows to count towards
    // KPortMaxRNo.
    EXPECT_EQ(t.w->KPortMaxRNo(), t.value("SELECT max(RNo) FROM ORDERI").toLongLong());
    EXPECT_EQ(t.jobCount(), 1);
    EXPECT_EQ(t.lines(), (QStringList{
                             "page",
                             "black K1     熱炒出菜單-0001",
                             "line",
                             "black  A5-0031  ",
                             "black 點單: S01       時間: 03/15  12:00",
                             "line",
                             "cell         品名|數量",
                             "line",
                             "cell 牛肉麵 -[小辣]|2",
                             "cell |-加蛋 加麵*2-少鹽 |",
                             "cell A|B;C|1",
                             "red   ..<<通知>>.. ",
                             "cell 排骨<不要洋蔥> 退1份|退",
                             "black           ",
                             "line",
                             "black [共2項]          人數: 4",
                             "none C",
                             "buzzer",
                         }));
    // The document title is looked up in the dump because the list from lines() starts at "page".
    EXPECT_TRUE(t.dump().startsWith(QStringLiteral("title \"[出單機_K1][部門_熱炒][桌次_A5-0031] 總單號:0001\"")));
    EXPECT_EQ(t.errorLog(), "");
}

// Each sort and grouping mode lists the round's rows in its own order.
TEST_P(OrderTicketOnEachKind, SortAndGroupingModes) {
    struct Case {
        QString mode;
        // Only a capital Y switches the sort mode off: with mode G, "Y" brings the list order back
        // while "y" still groups.
        std::optional<QString> noSort;
        QStringList cells;
    };
    const QStringList listOrder{"牛肉麵|1", "滷蛋|1", "牛肉麵|1", "紅茶|2"};
    // Y, WK, G, NAME and II merge the two 牛肉麵 rows of 1 into one row of 2. S and T only reorder,
    // so both rows stay, next to each other. ITEM behaves like no mode at all.
    const std::vector<Case> cases = {
        {"", std::nullopt, listOrder},
        {"ITEM", std::nullopt, listOrder},
        {"Y", std::nullopt, {"紅茶|2", "牛肉麵|2", "滷蛋|1"}},
        {"WK", std::nullopt, {"紅茶|2", "牛肉麵|2", "滷蛋|1"}},
        {"G", std::nullopt, {"牛肉麵|2", "紅茶|2", "滷蛋|1"}},
        {"NAME", std::nullopt, {"滷蛋|1", "牛肉麵|2", "紅茶|2"}},
        {"II", std::nullopt, {"滷蛋|1", "紅茶|2", "牛肉麵|2"}},
        {"S", std::nullopt, {"紅茶|2", "牛肉麵|1", "牛肉麵|1", "滷蛋|1"}},
        {"T", std::nullopt, {"滷蛋|1", "紅茶|2", "牛肉麵|1", "牛肉麵|1"}},
        {"G", QStringLiteral("Y"), listOrder},
        {"G", QStringLiteral("y"), {"牛肉麵|2", "紅茶|2", "滷蛋|1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode.toStdString() + " noSort=" + c.noSort.value_or("-").toStdString());
        TicketWorld t(GetParam());
        // With an empty mode the parameter is not written, so the first case runs on the settings
        // a new TicketWorld has.
        if (!c.mode.isEmpty()) t.param("KPSortByType", c.mode);
        t.header();
        // The sort keys disagree on purpose, so that a wrong key shows up as a wrong order. TypeNo
        // and ItemCode rank the dishes 滷蛋, 紅茶, 牛肉麵; StoreID puts 滷蛋 last; ItemNo in the menu rows
        // below puts 牛肉麵 first. The repeated dish has another row in between, so merging must not
        // depend on neighbouring rows.
        t.item("牛肉麵", 1, 120, {{"TypeNo", 3}, {"StoreID", "S01"}, {"ItemCode", "I9"}});
        t.item("滷蛋", 1, 15, {{"TypeNo", 1}, {"StoreID", "S02"}, {"ItemCode", "I1"}});
        t.item("牛肉麵", 1, 120, {{"TypeNo", 3}, {"StoreID", "S01"}, {"ItemCode", "I9"}});
        t.item("紅茶", 2, 60, {{"TypeNo", 2}, {"StoreID", "S01"}, {"ItemCode", "I5"}});
        // The first element names std::tuple and thereby fixes the type for the two braced ones
        // after it.
        for (auto [no, name, itemNo] : {std::tuple{3, "牛肉麵", "A"}, {1, "滷蛋", "B"}, {2, "紅茶", "C"}})
            t.insert("MENUITEM", {{"TypeNo", no}, {"ItemName", name}, {"ItemNo", itemNo}});
        ASSERT_TRUE(t.print("K1", "Y", "N", c.noSort));
        EXPECT_EQ(itemCells(t), c.cells);
        EXPECT_EQ(t.errorLog(), "");
    }
}

// The kitchen name and the item code come from the menu, by type number and
// name, or by name alone for a set part.
TEST_P(OrderTicketOnEachKind, MenuLookups) {
    TicketWorld t(GetParam());
    t.param("KPPrintMenuRemark", "Y");
    t.header();
    t.item("牛肉麵", 1, 120, {{"TypeNo", 3}});
    // Type number 9 has no menu row, so the set part can only be found by its name; it still gets
    // 冰紅 from the row with type number 2.
    t.item("紅茶", 1, 0, {{"TypeNo", 9}, {"ItemType", "S2"}, {"Price", 0}});
    t.item("滷蛋", 1, 15, {{"TypeNo", 1}});
    t.insert("MENUITEM", {{"TypeNo", 3}, {"ItemName", "牛肉麵"}, {"Remark", "紅燒牛麵"}, {"ItemCode", ""}});
    t.insert("MENUITEM", {{"TypeNo", 2}, {"ItemName", "紅茶"}, {"Remark", "冰紅"}, {"ItemCode", ""}});
    // An empty menu remark leaves the ordered name in place, so this row prints as 滷蛋. Its item
    // code does not appear either, because the code option is not switched on for this ticket.
    t.insert("MENUITEM", {{"TypeNo", 1}, {"ItemName", "滷蛋"}, {"Remark", ""}, {"ItemCode", "E01"}});
    ASSERT_TRUE(t.print());
    EXPECT_EQ(itemCells(t), (QStringList{"紅燒牛麵|1", " -冰紅|1", "滷蛋|1"}));

    TicketWorld c(GetParam());
    // This option is a global and is assigned directly, unlike the one above that goes through
    // t.param. With it the code E01 takes the place of the name, and the quantity column stays as
    // it was.
    KPPrintItemCode = QStringLiteral("Y");
    c.header();
    c.item("滷蛋", 1, 15, {{"TypeNo", 1}});
    c.insert("MENUITEM", {{"TypeNo", 1}, {"ItemName", "滷蛋"}, {"Remark", ""}, {"ItemCode", "E01"}});
    ASSERT_TRUE(c.print());
    EXPECT_EQ(itemCells(c), QStringList{"E01|1"});
    EXPECT_EQ(c.errorLog(), "");
}

// The TEST_P bodies above run only through this instantiation, once for each kind that allDbKinds
// returns.
INSTANTIATE_TEST_SUITE_P(Kinds, OrderTicketOnEachKind, ::testing::ValuesIn(kp::test::allDbKinds()),
                         kp::test::dbKindName);

TEST(OrderTicket, NumberSeriesAndTitles) {
    struct Case {
        const char* what;
        QString port;
        // An empty mark means the round has not been printed yet. A stored one makes the job a
        // reprint, which takes its number from the mark and draws none.
        QString mark;      // stored KPMark of the round
        QString updDate;   // of the header
        QString hide;      // HideTimeMark
        QString title;
        qint64 number;
        QString series;  // the series drawn from, "" for none
    };
    // The first two cases differ only in the header's UpdDate: ten minutes later turns 出菜單 into
    // 加點單. For the long port KP0012 the series code is its last four characters, and the leading
    // KP moves behind a six-digit date, giving 0012/240315KP. With HideTimeMark set to Y or P the
    // reprint wording and the plain number leave the printed title, but the number itself is still
    // settled.
    const std::vector<Case> cases = {
        {"first print", "K1", "", "2024-03-15 12:00:00", "N", "熱炒出菜單-0001", 1, "K1/20240315"},
        {"later round", "K1", "", "2024-03-15 12:10:00", "N", "熱炒加點單-0001", 1, "K1/20240315"},
        {"long port", "KP0012", "", "2024-03-15 12:00:00", "N", "熱炒出菜單-0001", 1, "0012/240315KP"},
        {"reprint", "K1", "0007", "2024-03-15 12:00:00", "N", "熱炒補印單-0007", 7, ""},
        {"hidden time mark", "K1", "", "2024-03-15 12:00:00", "Y", "熱炒出菜單", 1, "K1/20240315"},
        {"hidden time mark P, reprint", "K1", "0123", "2024-03-15 12:00:00", "P", "熱炒出菜單-C23", 123, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TicketWorld t;
        // Set for each case, since a global would otherwise carry the previous case's value into
        // the next ticket.
        HideTimeMark = c.hide;
        t.kPort = c.port;
        t.header({{"UpdDate", c.updDate}});
        t.item("牛肉麵", 1, 120, {{"KPMark", c.mark}});
        ASSERT_TRUE(t.print());
        EXPECT_EQ(t.w->KPortSlipNo(), c.number);
        // Index 1 is the line after "page". It starts with K1 in the KP0012 case too, so what
        // stands there is the printer's name and not the port's. value() gives an empty string if
        // the line is absent, so the check fails without an abort.
        EXPECT_EQ(t.lines().value(1), "black K1     " + c.title);
        // A reprint leaves the number table without a row, which reads back as the empty string.
        EXPECT_EQ(t.value("SELECT NoCode || '/' || NoBy FROM xxNO"), c.series);
        // The document title keeps the four-digit number even where HideTimeMark takes it off the
        // ticket.
        EXPECT_TRUE(t.dump().contains(QStringLiteral(" 總單號:") + text::zeroPad(c.number, 4) + u'"'));
    }
}

TEST(OrderTicket, AFailedDrawPrintsNumberZero) {
    TicketWorld t;
    t.header();
    t.item("牛肉麵", 1, 120);
    // Without the number table the draw fails. The kitchen still gets its ticket: print() returns
    // true, the number is 0, and the failure shows only in the text log.
    t.exec("DROP TABLE xxNO");
    ASSERT_TRUE(t.print());
    EXPECT_EQ(t.w->KPortSlipNo(), 0);
    EXPECT_EQ(t.lines().value(1), "black K1     熱炒出菜單-0000");
    EXPECT_TRUE(t.dump().contains(QStringLiteral(" 總單號:0000\"")));
    EXPECT_TRUE(t.textLog().contains(QStringLiteral("編號程序錯誤-KPort:K1/NoBy:20240315")));
}

TEST(OrderTicket, HeadingColours) {
    struct Case {
        const char* what;
        QString redOption;   // registry chkPrintKPortRED
        QString deptRemark;  // xxCODE remark of the department
        QString areaRemark;
        int areaNo;
        QString takeOutRed;
        QStringList head;  // the lines from the title to the order line
    };
    // The two red forms are built differently. redTitle puts a blank red line before the title and
    // a blank black one after it in place of the rule, so the order line is black again.
    // redHeading opens with <RED>, keeps the rule and stays red through the order line.
    const QStringList plain{"black K1     熱炒出菜單-0001", "line", "black  A5-0031  "};
    const QStringList redTitle{"red  ", "red K1     熱炒出菜單-0001", "black  ", "black  A5-0031  "};
    const QStringList redHeading{"red <RED>", "red K1     熱炒出菜單-0001", "line", "red  A5-0031  "};
    // When the option, the department and the area all ask for red, the title form wins over the
    // heading form. Area 90 is the take-out area and turns red only with KPTakeOutRED set.
    const std::vector<Case> cases = {
        {"black", "N", "", "", 1, "N", plain},
        {"red option", "Y", "", "", 1, "N", redTitle},
        {"red department", "N", "RED", "", 1, "N", redTitle},
        {"both", "Y", "RED", "RED", 1, "N", redTitle},
        {"red area", "N", "", "RED", 1, "N", redHeading},
        {"red take-out", "N", "", "", 90, "Y", redHeading},
        {"take-out in black", "N", "", "", 90, "N", plain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TicketWorld t;
        t.registry("chkPrintKPortRED", c.redOption);
        t.param("KPTakeOutRED", c.takeOutRed);
        // There is no WHERE clause, so the remark reaches the department's row whatever its code
        // is.
        t.exec("UPDATE xxCODE SET Remark = ?", {c.deptRemark});
        t.insert("TBLAREA", {{"AreaNo", c.areaNo}, {"Remark", c.areaRemark}});
        t.header({{"AreaNo", c.areaNo}});
        t.item("牛肉麵", 1, 120);
        ASSERT_TRUE(t.print());
        const QStringList l = t.lines();
        EXPECT_EQ(l.mid(1, c.head.size()), c.head);
    }
}

// The heading joins facts from several orders and rounds: the additional round's count, the tables
// served together, and an order line whose columns must stay aligned.
TEST(OrderTicket, HeadingLines) {
    TicketWorld t;
    t.param("PrintOrderAddNo", "Y");
    t.registry("chkPrintKPortCust", "Y");
    t.registry("chkPrintKPremark", "Y");
    t.header({{"TblName", "A1"}, {"Remark", "桌數:2"}});
    // Two partner tables name A1 as their main table; a closed one does not count.
    t.header({{"OrderPID", "P2"}, {"TblName", "B5"}, {"AreaNo", 2}, {"TblNo", "1"}, {"Remark", "主:A1"}});
    // A2 is stored after B5 and has the higher TblNo, yet the heading lists A2 first. Neither the
    // order of insertion nor TblNo alone therefore decides the sequence.
    t.header({{"OrderPID", "P3"}, {"TblName", "A2"}, {"AreaNo", 1}, {"TblNo", "2"}, {"Remark", "主:A1"}});
    t.header({{"OrderPID", "P4"}, {"TblName", "A3"}, {"Remark", "主:A1"}, {"OPDate", "2024-03-14"}});
    // This earlier round went to another port, K2, and is still what makes the heading say +1.
    t.item("前菜", 1, 50, {{"OrderTime", "11:00:00"}, {"KPort", "K2"}});
    t.item("牛肉麵", 1, 120, {{"OrderUserID", "王小明王小明王"}});
    ASSERT_TRUE(t.print());
    const QStringList l = t.lines();
    EXPECT_EQ(l.value(3), "black 加點: A5-0031 +1");
    EXPECT_EQ(l.value(4), "black    [桌數:2/A2/B5]");
    EXPECT_EQ(l.value(5), "black 點單: 王小明王小時間: 03/15  12:00");
    // The name column is cut by bytes, not characters. The label takes 6 bytes (two characters of
    // 2 bytes, a colon and a space), and five of the name's seven characters take 10, which makes
    // 16. The short name S01 in the typical ticket is padded to the same 16, so the time starts in
    // one place.
    EXPECT_EQ(text::byteLen(l.value(5).mid(6).section(QStringLiteral("時間"), 0, 0)), 16);
}

TEST(OrderTicket, PageBreakRuleRowAndMinimumLength) {
    TicketWorld t;
    t.param("KPListMinLen", "6000");
    t.header();
    t.item("牛肉麵", 1, 120);
    // Three hyphens break the page, while the six on the next row print a rule.
    t.item("---", 0, 0);
    t.item("------", 0, 0);
    t.item("滷蛋", 1, 15);
    ASSERT_TRUE(t.print());
    const QStringList l = t.lines();
    const int brk = static_cast<int>(l.indexOf("black       (續次頁)"));
    // indexOf gives -1 when the page break is missing, and the slice below starts at brk - 1, so
    // the test has to stop here in that case.
    ASSERT_GT(brk, 0);
    // Of the two lines after the repeated heading, one closes the heading and the other is the
    // six-hyphen row. The next dish follows directly, with no second column heading.
    EXPECT_EQ(l.mid(brk - 1, 6), (QStringList{"line", "black       (續次頁)", "page",
                                              "black 熱炒出菜單-0001  A5-0031 (續)", "line", "line"}));
    EXPECT_EQ(l.value(brk + 5), "cell 滷蛋|1");
    // The rows end well before the minimum length, so the closing rule is pushed down to exactly
    // 6000.
    EXPECT_TRUE(t.dump().contains(QStringLiteral("\nline 0,6000 3680,6000\n")));
    // The page-break row and the rule row are left out of the item count.
    EXPECT_TRUE(l.contains("black [共2項]          人數: 4"));
}

TEST(OrderTicket, ClosingRuleRightBelowTheRowsWithoutMinimumLength) {
    TicketWorld t;
    t.header();
    t.item("牛肉麵", 1, 120);
    ASSERT_TRUE(t.print());
    const QString d = t.dump();
    // The last cell in column 1 belongs to the last printed row. Searching for the rule from there
    // skips the rules of the heading.
    const qsizetype row = d.lastIndexOf(QStringLiteral("cell 0.1 "));
    const qsizetype rule = d.indexOf(QStringLiteral("\nline 0,"), row);
    // This also covers a missing row: a start of -1 makes indexOf look at the last character only,
    // which cannot match.
    ASSERT_GT(rule, 0);
    // The rule stands where the last row ends.
    const QStringList cell = d.mid(row).section(u'\n', 0, 0).split(u' ');
    const int bottom = cell[2].section(u',', 1).toInt() + cell[3].section(u'x', 1).toInt();
    EXPECT_EQ(d.mid(rule + 1).section(u'\n', 0, 0), QStringLiteral("line 0,%1 3680,%1").arg(bottom));
}

TEST(OrderTicket, BuzzerOncePerJobUnlessSuppressed) {
    struct Case {
        const char* what;
        QString printer;
        QString noBell;
        bool buzzer;
    } const cases[] = {
        {"sounds", "K1", "N", true},
        {"CPrinter", "CPrinter", "N", false},
        {"switched off", "K1", "Y", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TicketWorld t;
        t.registry("chkNoBell", c.noBell);
        t.header();
        t.item("牛肉麵", 1, 120);
        ASSERT_TRUE(t.print(c.printer));
        EXPECT_EQ(t.lines().contains("buzzer"), c.buzzer);
        // The flag is set in the silent cases as well, so it says that the buzzer question is
        // settled for the job, not that a buzzer sounded.
        EXPECT_TRUE(t.w->job().KPortBellDone);
    }
}

TEST(OrderTicket, RefusalsAndRoundsWithoutTicket) {
    struct Case {
        const char* what;
        std::function<void(TicketWorld&)> arrange;
        QString printer;
        QString printList;
        QString printItem;
        bool result;
        qint64 slipNo;  // 42 = left as the previous job left it
        // 0 when the round's rows were not read, and also when they were read but had only names
        // starting with ^.
        qint64 maxRNo;
        bool queried;  // the item query ran
        int jobs;
        QString logLine;
    };
    // The plain printable round. Several cases call it and then add the one condition they are
    // about.
    auto round = [](TicketWorld& t) {
        t.header();
        t.item("牛肉麵", 1, 120);
    };
    // A refusal returns false and keeps the previous number, while a round that merely needs no
    // ticket returns true with number 0. Printer names match by case, so k1 is not K1. Ticket and
    // strips together make two jobs under one number, and with neither wanted the number is still
    // drawn although no job results.
    const std::vector<Case> cases = {
        {"no printer", round, "", "Y", "N", false, 42, 0, false, 0, "廚房印表機設定錯誤(pvPrinter), 無法列印:"},
        {"printer not installed", round, "k1", "Y", "N", false, 42, 0, false, 0, "廚房印表機尚未安裝(pvPrinter), 無法列印:k1"},
        {"no order header", [](TicketWorld& t) { t.item("牛肉麵", 1, 120); }, "K1", "Y", "N", false, 42, 0, false,
         0, "無法讀取點單主檔:A5-0031"},
        {"item query fails", [&](TicketWorld& t) { round(t); t.exec("DROP TABLE ORDERI"); }, "K1", "Y", "N", false,
         42, 0, false, 0, ""},
        {"handed to the ESC/POS ticket", [&](TicketWorld& t) { round(t); t.param("KPPrintESC", "y"); }, "K1", "Y",
         "N", true, 1, 1, true, 1, ""},
        {"take-out skipped", [](TicketWorld& t) { t.param("KPNoTakeOut", "Y"); t.header({{"AreaNo", 90}}); t.item("牛肉麵", 1, 120); },
         "K1", "Y", "N", true, 0, 0, false, 0, ""},
        {"take-out by order id", [](TicketWorld& t) { t.param("KPNoTakeOut", "Y"); t.orderPID = "外帶12"; t.header(); t.item("牛肉麵", 1, 120); },
         "K1", "Y", "N", true, 0, 0, false, 0, ""},
        {"take-out printed", [](TicketWorld& t) { t.header({{"AreaNo", 90}}); t.item("牛肉麵", 1, 120); },
         "K1", "Y", "N", true, 1, 1, true, 1, ""},
        {"only ^ rows", [](TicketWorld& t) { t.header(); t.item("^炒飯", 1, 120); }, "K1", "Y", "N", true, 0, 0, true, 0, ""},
        {"strips only", round, "K1", "N", "Y", true, 1, 1, true, 1, ""},
        {"ticket and strips", round, "K1", "Y", "Y", true, 1, 1, true, 2, ""},
        {"neither", round, "K1", "N", "N", true, 1, 1, true, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TicketWorld t;
        c.arrange(t);
        // Values that none of the cases can produce stand in for the previous job. The number must
        // survive a refusal, but the row numbers must not: even a refused call leaves KPortMaxRNo
        // at 0 and queried false.
        t.w->setKPortSlipNo(42);
        t.w->setKPortRNos(render::RowsRead::of({42}));
        EXPECT_EQ(t.print(c.printer, c.printList, c.printItem), c.result);
        EXPECT_EQ(t.w->KPortSlipNo(), c.slipNo);
        EXPECT_EQ(t.w->KPortMaxRNo(), c.maxRNo);
        EXPECT_EQ(t.w->KPortRNos().queried, c.queried);
        EXPECT_EQ(t.jobCount(), c.jobs);
        // An empty logLine means that the log is not examined, not that it has to be empty.
        if (!c.logLine.isEmpty()) {
            EXPECT_TRUE(t.textLog().contains(c.logLine)) << t.textLog().toStdString();
        }
    }
}

TEST(OrderTicket, MaxRNoCountsHeldBackRowsButNotCaretNames) {
    TicketWorld t;
    t.param("KPFire", "Y");
    t.header();
    t.item("牛肉麵", 1, 120);
    // With KPFire on, the ^ in the remark keeps this row off the ticket, yet its number counts.
    // The ^ in the next row's name keeps that one out of both. With rows numbered 1, 2 and 3 the
    // expected maximum is 2.
    t.item("牛排", 1, 500, {{"Remark", "^等通知"}});
    t.item("^炒飯", 1, 80);
    ASSERT_TRUE(t.print());
    EXPECT_EQ(itemCells(t), QStringList{"牛肉麵|1"});
    EXPECT_EQ(t.w->KPortMaxRNo(), t.value("SELECT RNo FROM ORDERI WHERE ItemName = '牛排'").toLongLong());

    // A sort mode's re-query does not change it.
    TicketWorld g;
    // Grouping prints the two rows as one of quantity 2, while the maximum stays the number of the
    // second stored row.
    g.param("KPSortByType", "G");
    g.header();
    g.item("牛肉麵", 1, 120);
    g.item("牛肉麵", 1, 120);
    ASSERT_TRUE(g.print());
    EXPECT_EQ(itemCells(g), QStringList{"牛肉麵|2"});
    EXPECT_EQ(g.w->KPortMaxRNo(), g.value("SELECT max(RNo) FROM ORDERI").toLongLong());
}

TEST(OrderTicket, AFailedSortReQueryAbandonsTheTicket) {
    TicketWorld t;
    t.param("KPSortByType", "Y");
    t.header();
    t.item("牛肉麵", 1, 120);
    t.exec("DROP TABLE MENUITEM");  // the mode's query joins it
    EXPECT_FALSE(t.print());
    EXPECT_EQ(t.jobCount(), 0);
    EXPECT_FALSE(t.w->vsp().IsDocOpen());
    EXPECT_TRUE(t.errorLog().contains(QStringLiteral("處理程序: (PrintKPort)")));
    // The renderer is free for the next job.
    t.exec("CREATE TABLE MENUITEM (TypeNo NUMERIC(6), ItemNo VARCHAR(20), ItemName VARCHAR(50), Remark VARCHAR(100), "
           "ItemCode VARCHAR(20))");
    // The same renderer is used again on purpose: had the abandoned job left it marked as busy,
    // this call would be refused like a nested one.
    EXPECT_TRUE(t.print());
    EXPECT_EQ(t.jobCount(), 1);
}

TEST(OrderTicket, ANestedCallIsRefusedAndChangesNothing) {
    TicketWorld t;
    t.header();
    t.item("牛肉麵", 1, 120);
    bool inner = true;
    int pumps = 0;
    qint64 slipBefore = -1, slipAfter = -1, maxBefore = -1, maxAfter = -1;
    QString titleBefore, titleAfter;
    t.env.clock.onDoEvents = [&] {
        // Acting on one pump only keeps the callback from calling itself: the counter is already
        // past 2 if the inner call pumps events.
        if (++pumps != 2) return;  // the heading's pump: the number is drawn by then
        slipBefore = t.w->KPortSlipNo();
        maxBefore = t.w->KPortMaxRNo();
        titleBefore = t.w->job().KPortTitle;
        // The arguments repeat the running job's round, so a call that got through would change
        // the number or the job count checked below.
        inner = t.w->PrintKPort("A5-0031", "12:00:00", "K1", "K1", "Y", "N", false);
        slipAfter = t.w->KPortSlipNo();
        maxAfter = t.w->KPortMaxRNo();
        titleAfter = t.w->job().KPortTitle;
    };
    ASSERT_TRUE(t.print());
    EXPECT_FALSE(inner);
    EXPECT_EQ(slipBefore, 1);
    EXPECT_EQ(slipAfter, 1);
    EXPECT_EQ(maxAfter, maxBefore);
    EXPECT_EQ(titleAfter, titleBefore);
    EXPECT_EQ(t.jobCount(), 1);
    // NoNext holds the number to be given out next, so one draw from a new series leaves 2.
    EXPECT_EQ(t.value("SELECT NoNext FROM xxNO"), "2");  // one number drawn
    EXPECT_TRUE(t.errorLog().contains(QStringLiteral("處理程序: (PrintKPort)")));
}

TEST(OrderTicket, JobLogLineNamedAfterThePrinter) {
    TicketWorld t;
    // The job log is written to the program's folder, so the program path is pointed into the
    // test's own directory before printing.
    os::setProgramPathForTesting(t.env.path("kitchenprint"));
    t.param("LogMode", "Y");
    t.header();
    t.item("牛肉麵", 1, 120);
    ASSERT_TRUE(t.print());
    const QString k1 = text::fromAnsi(kp::test::readBytes(t.env.path("K1.log")));
    // The time stamp is the test clock's, not the order's 12:00 on 03/15.
    EXPECT_EQ(k1, QStringLiteral("2024-03-07 14:05:09 => [出單機_K1][部門_熱炒][桌次_A5-0031] 總單號:0001\r\n"));
    // The document name goes back to the program's name once the job is done, which is why a name
    // is set again before the direct call below.
    EXPECT_EQ(t.w->vsp().DocName(), os::programName());

    // A network printer's name still gives a file in the program folder.
    const QString network = QStringLiteral("\\\\server\\p");
    t.w->vsp().setDocName("ticket");
    render::jobLogLine(t.w->vsp(), "Y", network);
    // The backslashes of a network name cannot stand in a file name, so the expected file goes
    // through safeFileName as well.
    EXPECT_TRUE(text::fromAnsi(kp::test::readBytes(t.env.path(os::safeFileName(network) + ".log"))).endsWith("ticket\r\n"));
    EXPECT_EQ(t.errorLog(), "");
    // The path is process-wide, so it is cleared for the tests that run after this one.
    os::setProgramPathForTesting({});
}

namespace {

// Folder printers whose printer list comes back empty once, on the given
// call, as a print server that is briefly unreachable answers.
class GlitchingSpooler final : public spool::Spooler {
public:
    GlitchingSpooler(spool::FolderSpooler& inner, int emptyCall) : inner_(inner), emptyCall_(emptyCall) {}
    // Calls are counted from 1, and only the one numbered emptyCall comes back empty; later calls
    // see the printers again. The method is const, hence the mutable counter.
    QStringList printers() const override { return ++calls_ == emptyCall_ ? QStringList() : inner_.printers(); }
    // The remaining calls pass straight through, so the printer's details and jobs stay reachable
    // while its list is empty.
    std::optional<spool::PrinterInfo> printerInfo(const QString& p) const override { return inner_.printerInfo(p); }
    QList<spool::JobInfo> jobs(const QString& p, spool::WhichJobs w) const override { return inner_.jobs(p, w); }
    int submitDocument(const QString& p, const QString& t, const QByteArray& b) override { return inner_.submitDocument(p, t, b); }
    int submitRaw(const QString& p, const QString& t, const QByteArray& b) override { return inner_.submitRaw(p, t, b); }
    mutable int calls_ = 0;

private:
    // Held by reference and not owned: the folder spooler has to outlive this object.
    spool::FolderSpooler& inner_;
    int emptyCall_;
};

}  // namespace

TEST(OrderTicket, APrinterThatCannotBeSelectedGetsNoTicketOnThePreviousPrinter) {
    // The ticket, and a port that prints strips only: neither reaches the
    // printer the previous job left selected.
    for (const char* list : {"Y", "N"}) {
        SCOPED_TRACE(list);
        TicketWorld t;
        t.header();
        t.item("牛肉麵", 1, 120);
        // The first job leaves K2 selected; in the second the list is empty
        // when K1 is selected (the installed check before it saw K1).
        GlitchingSpooler glitch(*t.spooler, 5);
        render::TicketRenderer w(glitch, printdoc::PrinterProfiles(t.env.path("none.ini")));
        w.vsp().setBackend(printdoc::OutputKind::Pdf, t.layout->around(std::make_shared<printdoc::RecordingBackend>()));
        ASSERT_TRUE(w.PrintKPort(t.orderPID, t.orderTime, t.kPort, "K2", "Y", "N", false));
        // Pins the arithmetic behind the 5: three calls in the first job, the fourth for the
        // second job's installed check, the fifth for selecting K1. If the first job used another
        // count, the empty list would fall on a different step and the test would prove something
        // else.
        ASSERT_EQ(glitch.calls_, 3);
        // The opposite of the list flag, so each pass asks for exactly one kind of output, the
        // ticket or the strips.
        const QString item = QString::fromLatin1(list) == "Y" ? "N" : "Y";
        EXPECT_FALSE(w.PrintKPort(t.orderPID, t.orderTime, t.kPort, "K1", QString::fromLatin1(list), item, false));
        // The single job on K2 is the first one; a second would mean that K1's output went to the
        // printer still selected.
        EXPECT_EQ(t.jobCount("K2"), 1);
        EXPECT_EQ(t.jobCount("K1"), 0);
        EXPECT_FALSE(w.vsp().IsDocOpen());
        // The row stays unmarked, so strips that never printed are not recorded as done.
        EXPECT_EQ(t.value("SELECT KSMark FROM ORDERI"), "");
    }
}
