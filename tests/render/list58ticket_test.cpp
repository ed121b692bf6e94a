// PrintList58 on a fresh POS database with folder printers and the
// recording back end: the layouts, numbering and titles, the head, the rows
// of each kind, the footer and buzzer, and what a failure leaves behind.

#include "ticketworld.h"

#include "foundation/globals.h"
#include "platform/os/program.h"
#include "platform/printdoc/escposbackend.h"
#include "platform/printdoc/pdfbackend.h"

#include <QDir>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

using namespace kp;
using kp::test::TicketWorld;

namespace {

// Reads the order, time and port from the world at the time of the call, so a test has to set
// those fields first.
bool print58(TicketWorld& t, const QString& printer = QStringLiteral("K1")) {
    return t.w->PrintList58(t.orderPID, t.orderTime, t.kPort, printer, QStringLiteral("N"), QStringLiteral("N"), false);
}

// The lines between the head table's rule and the closing rule.
QStringList bodyLines(const TicketWorld& t) {
    const QStringList all = t.lines();
    // A list search with a regular expression has to match the whole line, hence the ".*" at both
    // sides of the column name.
    const auto head = all.indexOf(QRegularExpression(QStringLiteral("^cell .*品名.*")));
    const auto closing = all.lastIndexOf(QStringLiteral("line"));
    // A last rule right under the head row is the head's own, so there is no body to return.
    if (head < 0 || closing <= head + 1) return {};
    return all.mid(head + 2, closing - head - 2);
}

// The lines above the head table.
QStringList headLines(const TicketWorld& t) {
    const QStringList all = t.lines();
    const auto head = all.indexOf(QRegularExpression(QStringLiteral("^cell .*品名.*")));
    return all.mid(1, head - 1);
}

// Returns the first capture of every match, so the pattern needs a group. Multiline mode lets "^"
// match at each line of the dump.
QStringList matches(const QString& dump, const QString& pattern) {
    QStringList out;
    const QRegularExpression re(pattern, QRegularExpression::MultilineOption);
    for (auto it = re.globalMatch(dump); it.hasNext();) out << it.next().captured(1);
    return out;
}

}  // namespace

// Follows one ticket from number to buzzer. The two add-ons share one line under their dish, and
// the return stands between a red notice and a switch back to black. The footer counts 2 + 1 - 1 =
// 2: dishes and the return, but not the add-ons.
TEST(List58Ticket, TypicalTicket) {
    TicketWorld t;
    t.header();
    t.item("牛肉麵", 2, 240, {{"Remark", "小辣"}});
    t.item("加蛋", 1, 10, {{"ItemType", "A1"}});
    t.item("加麵", 2, 20, {{"ItemType", "AN"}, {"Remark", "少鹽"}});
    // The table formats use "|" between columns, so this name shows that such characters in an
    // item print as text and do not split the cell.
    t.item("A|B;C", 1, 50);
    t.item("排骨", -1, -120, {{"Remark", "不要洋蔥"}});
    ASSERT_TRUE(print58(t));
    EXPECT_EQ(t.w->KPortSlipNo(), 1);
    EXPECT_EQ(t.w->KPortMaxRNo(), t.value("SELECT max(RNo) FROM ORDERI").toLongLong());
    EXPECT_EQ(t.w->job().KPortTitle, "熱炒單-0001");
    EXPECT_EQ(t.jobCount(), 1);
    EXPECT_EQ(t.lines(), (QStringList{
                             "page",
                             "black K1  熱炒單-0001",
                             "line",
                             "black  A5-0031  ",
                             "black 點單: S01     03/15 12:00",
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
    const QString dump = t.dump();
    EXPECT_TRUE(dump.startsWith(QStringLiteral("title \"[出單機_K1][部門_熱炒][桌次_A5-0031] 總單號:0001\"")));
    // Every rule ends at 2600 but the title's, at 2700.
    EXPECT_EQ(matches(dump, QStringLiteral("^line \\S+ (\\d+),")), (QStringList{"2700", "2600", "2600", "2600"}));
    EXPECT_TRUE(dump.contains(QRegularExpression(QStringLiteral("text [^\\n]*\"細明體\" 10 black \"\\[共2項\\]"))));
    // The document name stays the program's name; the port, department and table appear in the
    // title only.
    EXPECT_EQ(t.w->vsp().DocName(), os::programName());
    EXPECT_EQ(t.errorLog(), "");
}

// Each KPortFORM: the head table's size, format and text, the body's format
// and bold.
TEST(List58Ticket, Layouts) {
    struct Case {
        QString form;
        QString headSize;
        QString headFormat;
        QString headCells;
        QString bodyFormat;
        bool bold;
        QString row;
    };
    // An unknown form falls back to the layout of the empty one.
    const Case cases[] = {
        {"ORDER", "10", "<1400|^550|>750", "cell       品名|數|金額", "<1500|^550|>650", false, "cell 牛肉麵|2|240"},
        {"KPAlertQty", "8", "<650|<2000", "cell 數量|        品名", "<650|<2000", true, "cell 2|牛肉麵"},
        {"", "8", "<2000|<650", "cell         品名|數量", "<2000|<650", false, "cell 牛肉麵|2"},
        {"OTHER", "8", "<2000|<650", "cell         品名|數量", "<2000|<650", false, "cell 牛肉麵|2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form.toStdString());
        TicketWorld t;
        t.w->setKPortFORM(c.form);
        t.header();
        t.item("牛肉麵", 2, 240);
        // The add-on is there to bring out the third table format, which is the same in every
        // layout.
        t.item("加蛋", 1, 10, {{"ItemType", "A1"}});
        ASSERT_TRUE(print58(t));
        const QString dump = t.dump();
        EXPECT_EQ(matches(dump, QStringLiteral("^table \\S+ \"([^\"]*)\"")),
                  (QStringList{c.headFormat, c.bodyFormat, "<200|<3100|350"}));
        // Finds the head's size through the quantity heading, since both of its wordings begin
        // with the same character.
        EXPECT_TRUE(dump.contains(QRegularExpression("\\n  text \\S+ \\S+ \"Arial\" " + c.headSize + " \\S+ \"數")));
        EXPECT_EQ(dump.contains(QRegularExpression("\\n  text \\S+ \\S+ \"Arial\" 14 bold \\S+ \"牛肉麵\"")), c.bold);
        EXPECT_EQ(t.lines().filter(QRegularExpression("^cell ")).mid(0, 2), (QStringList{c.headCells, c.row}));
    }
}

TEST(List58Ticket, NumberAndTitle) {
    struct Case {
        const char* what;
        QString kPort, storedMark, hide, dept;
        bool addOnRound, failedDraw;
        QString title;
        qint64 number;
        QString series;  // drawn from; "" when none
    };
    // A new ticket draws a number and a reprint reuses the stored mark, so its series is empty.
    // Hiding the time mark changes only the title: the number is still drawn or read back. With
    // "P" a new ticket shows no number, but a reprint of 0123 shows C23.
    const Case cases[] = {
        {"new", "K1", "", "N", "HOT", false, false, "熱炒單-0001", 1, "K1/20240315"},
        {"long port", "K1234", "", "N", "HOT", false, false, "熱炒單-0001", 1, "1234/KP240315"},
        {"add-on round", "K1", "", "N", "HOT", true, false, "熱炒加點-0001", 1, "K1/20240315"},
        {"hidden time mark", "K1", "", "Y", "HOT", false, false, "熱炒單", 1, "K1/20240315"},
        {"hidden time mark P", "K1", "", "P", "HOT", false, false, "熱炒單", 1, "K1/20240315"},
        {"failed draw", "K1", "", "N", "HOT", false, true, "熱炒單-0000", 0, ""},
        {"reprint", "K1", "0007", "N", "HOT", false, false, "熱炒補印-0007", 7, ""},
        {"reprint, broadcast", "K1", "0007", "N", "AK", false, false, "AK單-0007", 7, ""},
        {"reprint, Y", "K1", "0007", "Y", "HOT", false, false, "熱炒單", 7, ""},
        {"reprint, P", "K1", "0123", "P", "HOT", false, false, "熱炒單-C23", 123, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TicketWorld t;
        // A global that outlives the world, so it is put back to "N" after the last case.
        HideTimeMark = c.hide;
        t.kPort = c.kPort;
        // A change time on the header is what makes this an add-on round; the rows are the same as
        // for a new ticket.
        t.header(c.addOnRound ? QVariantMap{{"UpdDate", "2024-03-15 12:30:00"}} : QVariantMap{});
        QVariantMap row{{"RefKPType", c.dept}};
        // The key is added only when there is a mark, so a new ticket keeps the world's default
        // for that field.
        if (!c.storedMark.isEmpty()) row["KPMark"] = c.storedMark;
        t.item("牛肉麵", 1, 120, row);
        // Without its table the draw fails, but the ticket still prints, under 0000, and returns
        // true. The kitchen gets its order and the log names the series.
        if (c.failedDraw) t.exec("DROP TABLE xxNO");
        ASSERT_TRUE(print58(t));
        EXPECT_EQ(t.w->KPortSlipNo(), c.number);
        EXPECT_EQ(t.lines().value(1), "black K1  " + c.title);
        // The series cannot be queried in this case because the table is gone, so the log line is
        // checked instead.
        if (c.failedDraw) {
            EXPECT_TRUE(t.textLog().contains("編號程序錯誤-KPort:K1/NoBy:20240315"));
        } else {
            // For a reprint the table must be empty, which shows that no number was drawn. Port
            // K1234 uses its last four characters with a "KP" date.
            EXPECT_EQ(t.value("SELECT NoCode || '/' || NoBy FROM xxNO"), c.series);
        }
    }
    HideTimeMark = QStringLiteral("N");
}

TEST(List58Ticket, TableLines) {
    struct Case {
        const char* what;
        QString noSeqNo, showGuests, custApp;
        int guests;
        QString line;
    };
    // The first setting chooses between the order id and the table name. The check number is added
    // only to a table name printed without guests; with guests or with the order id it is left
    // out.
    const Case cases[] = {
        {"order id", "N", "N", "", 0, "    A5-0031"},
        {"order id and guests", "N", "Y", "", 4, " A5-0031  4位"},
        {"table and guests", "Y", "Y", "", 4, " 桌: A5  4位"},
        {"table", "Y", "N", "", 0, " 桌: A5"},
        {"table and check number", "Y", "N", "TOSK", 0, " 桌: A5-1012"},
        {"check number only without guests", "Y", "Y", "TOSK", 4, " 桌: A5  4位"},
        {"check number only with the table", "N", "N", "TOSK", 0, "    A5-0031"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TicketWorld t;
        // Also a global, cleared after the loop so that later tests do not run with it.
        CustApp = c.custApp;
        t.registry("chkNoSeqNo", c.noSeqNo);
        t.registry("chkPrintKPortCust", c.showGuests);
        t.header({{"CustTotal", c.guests}, {"CheckNo", "0001-12"}});
        t.item("牛肉麵", 1, 120);
        ASSERT_TRUE(print58(t));
        EXPECT_EQ(t.lines().value(3), "black " + c.line);
    }
    CustApp.clear();
}

TEST(List58Ticket, HeadColoursAndMergedTables) {
    struct Case {
        const char* what;
        QString redOption, deptRemark, areaRemark, takeOutRed, orderPID;
        QStringList head;  // from the title to the staff line
        QString firstRow;
    };
    const QStringList plain{"black K1  熱炒單-0001", "line", "black  A5-0031  "};
    // A red option or department colours the title alone: the ink goes back to black before the
    // table line, and no rule is printed between them.
    const QStringList redTitle{"red  ", "red K1  熱炒單-0001", "black  ", "black  A5-0031  "};
    // A red area or a red take-out colours the whole ticket, so the table line and the rows stay
    // red and the rule remains.
    const QStringList redTicket{"red <RED>", "red K1  熱炒單-0001", "line", "red  A5-0031  "};
    const Case cases[] = {
        {"plain", "N", "", "", "N", "A5-0031", plain, "black"},
        {"red option", "Y", "", "", "N", "A5-0031", redTitle, "black"},
        {"red department", "N", "RED", "", "N", "A5-0031", redTitle, "black"},
        {"red area", "N", "", "RED", "N", "A5-0031", redTicket, "red"},
        {"red take-out", "N", "", "", "Y", "外帶-0001",
         {"red <RED>", "red K1  熱炒單-0001", "line", "red  外帶-0001  "}, "red"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TicketWorld t;
        t.orderPID = c.orderPID;
        t.registry("chkPrintKPortRED", c.redOption);
        t.param("KPTakeOutRED", c.takeOutRed);
        t.exec("UPDATE xxCODE SET Remark = ? WHERE Code = 'HOT'", {c.deptRemark});
        // The area number matches the one the order header uses, which is how the area's remark
        // reaches the ticket.
        t.insert("TBLAREA", {{"AreaNo", 1}, {"Remark", c.areaRemark}});
        t.header();
        t.item("牛肉麵", 1, 120);
        ASSERT_TRUE(print58(t));
        // Compares only as many lines as the case lists, since a red title takes one line more
        // before the table.
        EXPECT_EQ(headLines(t).mid(0, c.head.size()), c.head);
        EXPECT_EQ(t.lines().filter("牛肉麵").value(0), "cell 牛肉麵|1");
        // The ink is not on the cell's own line in the dump but on the text run right below it, so
        // the pattern spans both.
        EXPECT_TRUE(t.dump().contains(QRegularExpression("\"牛肉麵\"\\n  text [^\\n]* " + c.firstRow + " \"牛肉麵\"")));
    }

    // Merged tables follow the order remark, when it is printed.
    TicketWorld t;
    t.registry("chkPrintKPremark", "Y");
    // The main order's remark announces the merge, and the other headers point back to its table
    // in their own remarks. Their table names are then added to the note, giving 桌數:2/A6/A7.
    t.header({{"Remark", "桌數:2"}});
    for (auto [pid, table, check] : {std::tuple{"A6-0001", "A6", "C2"}, {"A7-0001", "A7", "C3"}})
        t.insert("ORDERH", {{"OrderPID", pid}, {"TblName", table}, {"AreaNo", 1}, {"TblNo", table},
                            {"CheckNo", check}, {"Remark", "主:A5"}});
    t.item("牛肉麵", 1, 120);
    ASSERT_TRUE(print58(t));
    EXPECT_EQ(t.w->job().KPortOrderNote, "桌數:2/A6/A7");
    EXPECT_TRUE(headLines(t).contains("black    [桌數:2/A6/A7]"));
}

TEST(List58Ticket, BuzzerAndFooter) {
    struct Case {
        const char* what;
        QString noBell;
        QString printer;
        int guests;
        bool buzzer;
        QString footer;
    };
    // The space after the count is 17 columns wide, a Chinese character taking two. Four guests
    // need 10 blanks and 7 columns of text, twelve guests 9 and 8, and a ticket without guests is
    // filled with 17 blanks.
    const Case cases[] = {
        {"buzzer once", "N", "K1", 4, true, "black [共3項]          人數: 4"},
        {"no bell", "Y", "K1", 0, false, "black [共3項]" + QString(17, u' ')},
        {"CPrinter", "N", "CPrinter", 12, false, "black [共3項]         人數: 12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TicketWorld t;
        t.registry("chkNoBell", c.noBell);
        t.header({{"CustTotal", c.guests}});
        t.item("牛肉麵", 2, 240);
        // A set part counts as an item and an add-on does not, so the total is 2 + 1 = 3 and
        // leaves out the three add-ons.
        t.item("湯", 1, 30, {{"ItemType", "S2"}});
        t.item("加蛋", 3, 30, {{"ItemType", "A1"}});
        ASSERT_TRUE(print58(t, c.printer));
        EXPECT_EQ(t.dump().count(QRegularExpression("^buzzer", QRegularExpression::MultilineOption)), c.buzzer ? 1 : 0);
        // The bell counts as done even when no buzzer sounded, because it was switched off or
        // because of the printer.
        EXPECT_TRUE(t.w->job().KPortBellDone);
        EXPECT_TRUE(t.lines().contains(c.footer)) << t.lines().join('\n').toStdString();
    }
}

// One round per case: its rows as printed between the head and the closing
// rule, and the quantity total of the footer.
TEST(List58Ticket, Rows) {
    using Rows = std::function<void(TicketWorld&)>;
    struct Case {
        const char* what;
        QString form;
        Rows rows;
        QStringList body;
        QString total;
    };
    const QString black = "black           ";
    // A negative quantity is a return and 0 a rush; both print between a red notice and a switch
    // back to black. The caption serves as the unit of a return, so -2 with 大 gives 退2大, and
    // without one the unit is 份.
    const Case cases[] = {
        {"markers only", "",
         [](TicketWorld& t) {
             // Three dashes print a rule and six start a new page with a short heading. Neither is
             // counted, although each row has a quantity of 1.
             t.item("---", 1, 0);
             t.item("------", 1, 0);
         },
         {"line", "black       (續次頁)", "page", "black 熱炒單-0001  A5-0031 (續)", "line", "line"}, "0"},
        {"return with caption", "",
         [](TicketWorld& t) { t.item("排骨", -2, -240, {{"PriceCap", "大"}}); },
         {"red   ..<<通知>>.. ", "cell 排骨-大 退2大|退", black}, "-2"},
        {"return without caption, quantity first", "KPAlertQty",
         [](TicketWorld& t) { t.item("排骨", -2, -240, {{"Remark", "冷"}}); },
         {"red   ..<<通知>>.. ", "cell 退!|排骨<冷> 退2份", black}, "-2"},
        {"return, order layout", "ORDER",
         [](TicketWorld& t) { t.item("排骨", -1, -120); },
         {"red   ..<<通知>>.. ", "cell 排骨 退1份|退|-120", black}, "-1"},
        {"rush", "",
         [](TicketWorld& t) { t.item("排骨", 0, 0, {{"PriceCap", "大"}}); },
         {"red   ..<<通知>>.. ", "cell 排骨-大 0份|快", black}, "0"},
        {"rush, quantity first", "KPAlertQty",
         [](TicketWorld& t) { t.item("排骨", 0, 0, {{"PriceCap", "大"}}); },
         {"red   ..<<通知>>.. ", "cell 快!|排骨 0份", black}, "0"},
        {"rush, order layout", "ORDER",
         [](TicketWorld& t) { t.item("排骨", 0, 0); },
         {"red   ..<<通知>>.. ", "cell 排骨 0份|快|0", black}, "0"},
        {"two add-ons, a remark and *2", "",
         [](TicketWorld& t) {
             // Add-ons gather on one line under the dish. A quantity of 1 is not shown, a 2 prints
             // as *2, and a remark follows its own add-on.
             t.item("牛肉麵", 1, 120);
             t.item("加蛋", 1, 10, {{"ItemType", "A1"}});
             t.item("加麵", 2, 20, {{"ItemType", "TN"}, {"Remark", "軟"}});
         },
         {"cell 牛肉麵|1", "cell |-加蛋 加麵*2-軟 |"}, "1"},
        {"an add-on of a held-back dish waits with it", "",
         [](TicketWorld& t) {
             t.param("KPFire", "Y");
             // With KPFire on, a remark that starts with "^" holds the dish back. The add-on names
             // no dish itself but follows the row before it, so it must wait too; otherwise it
             // would print without its dish.
             t.item("牛肉麵", 1, 120, {{"Remark", "^等"}});
             t.item("加蛋", 1, 10, {{"ItemType", "A1"}});
             t.item("飯", 1, 10);
         },
         {"cell 飯|1"}, "1"},
        {"set parts count, add-ons do not", "",
         [](TicketWorld& t) {
             t.item("套餐", 1, 300, {{"ItemType", "S1"}});
             // Price is 0 here as well as the amount, and the part prints without the [招] that a
             // free item with a price gets. The total is 1 + 1 = 2, without the two add-ons.
             t.item("湯", 1, 0, {{"ItemType", "S2"}, {"Price", 0}});
             t.item("加蛋", 2, 20, {{"ItemType", "A1"}});
         },
         {"cell 套餐|1", "cell  -湯|1", "cell |-加蛋*2 |"}, "2"},
        {"a red row on a red ticket turns it black", "",
         [](TicketWorld& t) {
             // Changes the area row inserted before the rows are added, so the whole ticket starts
             // out red.
             t.exec("UPDATE TBLAREA SET Remark = 'RED'");
             // The ending makes the row red. The switch after such a row goes to black and not
             // back to the ticket's colour, so the next dish prints in black.
             t.item("魚!R", 1, 300);
             t.item("飯", 1, 10);
         },
         {"red           ", "cell 魚!R|1", black, "cell 飯|1"}, "2"},
        {"changed item, red notice", "",
         [](TicketWorld& t) {
             t.param("KPChangeItemRed", "Y");
             t.item("麵", 1, 100, {{"PriceCap", "[換]"}});
         },
         {"red   ..<<換菜>>.. ", "cell 麵-[換]|1", black}, "1"},
        {"changed item, no notice", "",
         [](TicketWorld& t) { t.item("麵", 1, 100, {{"PriceCap", "[換]"}}); }, {"cell 麵-[換]|1"}, "1"},
        {"free item, market price, size after a bracket, caption first", "KPAlertQty",
         [](TicketWorld& t) {
             // Nothing is charged for an item priced at 30, which marks it as free with [招].
             t.item("茶", 1, 0, {{"Price", 30}});
             t.item("蟹", 1, 800, {{"PriceCap", "時價"}});
             // The size is already in the name's brackets, so the caption is not printed a second
             // time.
             t.item("湯(大)", 1, 60, {{"PriceCap", "例"}});
             t.item("套餐", 1, 300, {{"PriceCap", "SET"}});
         },
         {"cell 1|茶[招]", "cell 1|時價*蟹(800)", "cell 1|湯(大)", "cell 1 *|SET*套餐"}, "4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TicketWorld t;
        // Needed by the case that turns the area red, since its UPDATE has to find a row. The
        // empty remark leaves the other tickets black.
        t.insert("TBLAREA", {{"AreaNo", 1}, {"Remark", ""}});
        t.header();
        c.rows(t);
        // Comes after the rows because some cases also set parameters, which have to be in place
        // when the settings load.
        t.w->setKPortFORM(c.form);  // loads the renderer's settings
        ASSERT_TRUE(print58(t));
        EXPECT_EQ(bodyLines(t), c.body);
        EXPECT_TRUE(t.lines().contains(QRegularExpression("^black \\[共" + c.total + "項\\].*")));
        EXPECT_EQ(t.errorLog(), "");
    }
}

// Mode "G" has no type number: the item code is looked up under type 0;
// mode "T" orders by type number and list number only.
TEST(List58Ticket, SortModesAndItemCodes) {
    struct Case {
        QString mode;
        QStringList body;
    };
    // Without a mode, and with NAME, the rows keep the order of entry. "G" joins equal dishes, 1 +
    // 1 = 2, and takes the code of type 0. "T" puts type 1 before type 3 and leaves the two equal
    // dishes as separate lines.
    const Case cases[] = {
        {"", {"cell E3|1", "cell 蛋|1", "cell E3|1"}},
        {"G", {"cell Z0|2", "cell 蛋|1"}},
        {"T", {"cell 蛋|1", "cell E3|1", "cell E3|1"}},
        {"NAME", {"cell E3|1", "cell 蛋|1", "cell E3|1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode.toStdString());
        TicketWorld t;
        KPPrintItemCode = QStringLiteral("Y");
        t.param("KPSortByType", c.mode);
        t.header();
        t.item("牛肉麵", 1, 120, {{"TypeNo", 3}, {"StoreID", "S1"}});
        // Has no entry in MENUITEM, so it prints under its name in every mode. Its higher StoreID
        // does not keep it from coming first in mode "T".
        t.item("蛋", 1, 15, {{"TypeNo", 1}, {"StoreID", "S9"}});
        t.item("牛肉麵", 1, 120, {{"TypeNo", 3}, {"StoreID", "S1"}});
        t.insert("MENUITEM", {{"TypeNo", 3}, {"ItemName", "牛肉麵"}, {"ItemCode", "E3"}});
        t.insert("MENUITEM", {{"TypeNo", 0}, {"ItemName", "牛肉麵"}, {"ItemCode", "Z0"}});
        ASSERT_TRUE(print58(t));
        EXPECT_EQ(bodyLines(t), c.body);
        EXPECT_EQ(t.errorLog(), "");
    }
    KPPrintItemCode = QStringLiteral("N");

    // A type number that is not a number keeps the name.
    TicketWorld t;
    KPPrintItemCode = QStringLiteral("Y");
    t.header();
    // Inside a query this text would select the entry of type 3 and print E3. The unchanged name
    // shows that no code was looked up with it.
    t.item("牛肉麵", 1, 120, {{"TypeNo", "3 OR 1=1"}});
    t.insert("MENUITEM", {{"TypeNo", 3}, {"ItemName", "牛肉麵"}, {"ItemCode", "E3"}});
    ASSERT_TRUE(print58(t));
    KPPrintItemCode = QStringLiteral("N");
    EXPECT_EQ(bodyLines(t), QStringList{"cell 牛肉麵|1"});
}

TEST(List58Ticket, RefusalsAndRoundsThatPrintNothing) {
    struct Case {
        const char* what;
        QString printer, orderPID, itemName;
        bool header;
        bool result;
        QString logLine;  // "" when none
        bool queried;
    };
    // A refusal returns false and leaves a log line. A round with nothing to print, skipped or
    // held, returns true and logs nothing.
    const Case cases[] = {
        {"no printer", "", "A5-0031", "牛肉麵", true, false, "廚房印表機設定錯誤(pvPrinter), 無法列印:\r\n", false},
        {"unknown printer", "K9", "A5-0031", "牛肉麵", true, false, "廚房印表機尚未安裝(pvPrinter), 無法列印:K9\r\n", false},
        {"no open header", "K1", "A5-0031", "牛肉麵", false, false, "無法讀取點單主檔:A5-0031\r\n", false},
        {"take-out skipped", "K1", "外帶-0001", "牛肉麵", true, true, "", false},
        {"held rows only", "K1", "A5-0031", "^牛肉麵", true, true, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TicketWorld t;
        // Set in every case, yet only the take-out order is skipped.
        t.param("KPNoTakeOut", "Y");
        t.orderPID = c.orderPID;
        if (c.header) t.header();
        t.item(c.itemName, 1, 120);
        // A number left from an earlier ticket. A round that prints nothing has to reset it to 0,
        // or the caller would take 5 for this round's number.
        t.w->setKPortSlipNo(5);
        EXPECT_EQ(print58(t, c.printer), c.result);
        if (c.logLine.isEmpty()) {
            EXPECT_EQ(t.textLog(), "");
            EXPECT_EQ(t.w->KPortSlipNo(), 0);
        } else {
            EXPECT_TRUE(t.textLog().endsWith(" => " + c.logLine)) << t.textLog().toStdString();
        }
        // Tells the two silent rounds apart: held rows were read and found unprintable, while a
        // skipped take-out never got as far as the query.
        EXPECT_EQ(t.w->KPortRNos().queried, c.queried);
        EXPECT_EQ(t.w->KPortMaxRNo(), 0);
        EXPECT_EQ(t.jobCount(), 0);
        EXPECT_EQ(t.value("SELECT COUNT(*) FROM xxNO"), "0");
    }
}

TEST(List58Ticket, FailuresReturnFalseAndSubmitNothing) {
    struct Case {
        const char* what;
        std::function<void(TicketWorld&)> breakIt;
    };
    const Case cases[] = {
        {"rows cannot be read", [](TicketWorld& t) { t.exec("DROP TABLE ORDERI"); }},
        {"sort query fails", [](TicketWorld& t) { t.param("KPSortByType", "Y"); t.exec("DROP TABLE MENUITEM"); }},
        {"printer gone before the ticket starts",
         [](TicketWorld& t) {
             const QString k1 = t.env.path("printers/K1");
             // The printer passes the first check and its folder disappears at the first DoEvents.
             // The path is copied into the hook, since the local variable is gone by the time it
             // runs.
             t.env.clock.onDoEvents = [k1] { QDir().rename(k1, k1 + "-gone"); };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TicketWorld t;
        t.header();
        t.item("牛肉麵", 1, 120);
        c.breakIt(t);
        EXPECT_FALSE(print58(t));
        t.env.clock.onDoEvents = nullptr;
        // Puts the folder back so that the jobs are counted in the real printer folder. In the
        // other cases there is nothing to rename and the call has no effect.
        QDir().rename(t.env.path("printers/K1-gone"), t.env.path("printers/K1"));
        EXPECT_EQ(t.jobCount(), 0);
        EXPECT_TRUE(t.errorLog().contains("處理程序: (PrintList58)")) << t.errorLog().toStdString();
        // A document left open would get in the way of the next ticket on this renderer.
        EXPECT_FALSE(t.w->vsp().IsDocOpen());
    }
}

TEST(List58Ticket, ANestedCallIsRefused) {
    TicketWorld t;
    t.header();
    t.item("牛肉麵", 1, 120);
    bool inner = true;
    t.env.clock.onDoEvents = [&] {
        // Nests only until the first refusal, which sets inner to false, so later DoEvents calls
        // do not add more attempts.
        if (inner) inner = print58(t);
    };
    ASSERT_TRUE(print58(t));
    t.env.clock.onDoEvents = nullptr;
    EXPECT_FALSE(inner);
    EXPECT_TRUE(t.errorLog().contains("處理程序: (PrintList58)"));
    // The refused call must not disturb the ticket in progress, which keeps its number, its title
    // and its single job.
    EXPECT_EQ(t.w->KPortSlipNo(), 1);
    EXPECT_EQ(t.jobCount(), 1);
    EXPECT_EQ(t.lines().value(1), "black K1  熱炒單-0001");
}

// On a 58 mm receipt printer (384 dots) the ticket fits the paper, as PDF
// and as ESC/POS raster. KP_KEEP_LIST58=<folder> keeps both for a look.
TEST(List58Ticket, FitsA58mmPrinterAsPdfAndRaster) {
    for (const auto kind : {printdoc::OutputKind::Pdf, printdoc::OutputKind::EscPos}) {
        const bool raster = kind == printdoc::OutputKind::EscPos;
        SCOPED_TRACE(raster ? "raster" : "pdf");
        TicketWorld t;
        // Written before the ticket prints, so that the page is laid out for 384 dots and not for
        // the default paper.
        test::writeBytes(t.env.path("printers/K1/profile"), "kind=receipt\ndots=384\nbuzzer=07\n");
        // Both back ends are registered under the Pdf kind, the one the renderer prints through
        // here. Only the bytes that reach the printer folder differ.
        if (raster) t.useBackend(printdoc::OutputKind::Pdf, std::make_shared<printdoc::EscPosBackend>());
        else t.useBackend(printdoc::OutputKind::Pdf, std::make_shared<printdoc::PdfBackend>());
        t.registry("chkPrintKPortRED", "Y");
        t.header();
        t.typicalItems();
        ASSERT_TRUE(print58(t));
        // The submitted document is the file whose name starts with 0; the filter keeps the
        // profile out of the list.
        const QStringList files = QDir(t.env.path("printers/K1")).entryList({"0*"}, QDir::Files);
        ASSERT_EQ(files.size(), 1);
        const QByteArray bytes = test::readBytes(t.env.path("printers/K1/") + files.first());
        // ESC @ resets an ESC/POS printer and opens the raster stream, as "%PDF" opens a PDF file.
        EXPECT_TRUE(bytes.startsWith(raster ? QByteArray::fromHex("1b40") : QByteArray("%PDF")));
        // Laid out on the 58 mm paper: nothing past its edge, no line over another.
        EXPECT_EQ(t.layout->documents(), 1);
        EXPECT_EQ(t.layout->problems(), QStringList());
        if (qEnvironmentVariableIsSet("KP_KEEP_LIST58"))
            test::writeBytes(qEnvironmentVariable("KP_KEEP_LIST58") + (raster ? "/list58.escpos" : "/list58.pdf"), bytes);
    }
}
