// The item-list ticket (PrintListItem) on folder printers with the recording
// back end: its rows and counts, red and black, numbering, refusals and the
// sort by type.

#include "ticketworld.h"

#include "foundation/globals.h"
#include "platform/printdoc/recording.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace kp::test {
namespace {

bool listItem(TicketWorld& t, const QString& printer = QStringLiteral("K1"),
              const QString& printList = QStringLiteral("Y")) {
    return t.w->PrintListItem(t.orderPID, t.orderTime, t.kPort, printer, printList, QStringLiteral("Y"), false);
}

QStringList cells(const TicketWorld& t) {
    QStringList out;
    for (const QString& l : t.lines())
        if (l.startsWith(QStringLiteral("cell "))) out << l.mid(5);
    return out;
}

TEST(ListItemTicket, TypicalTicket) {
    TicketWorld t;
    t.header();
    t.item("套餐", 1, 300, {{"ItemType", "S1"}, {"Remark", "少辣"}, {"PriceCap", "大"}});
    t.item("湯", 1, 0, {{"ItemType", "S2"}});
    t.item("^飯", 1, 0, {{"ItemType", "SX"}});
    t.item("加蛋", 1, 10, {{"ItemType", "A1"}});
    t.item("排骨", -2, -240);
    ASSERT_TRUE(listItem(t));
    EXPECT_EQ(t.lines(), (QStringList{
                             "page",
                             "black K1-0001                 點單時間: 12:00",
                             "line",
                             "cell A5. 套餐-大 <少辣>|1",
                             "cell A5.  -湯|1",
                             "cell A5.  -^飯|1",
                             "cell A5.  -(加蛋)|1",
                             "red   ..<<通知>>.. ",
                             "cell 排骨 退2份|退",
                             "black           ",
                             "line",
                             "black 總項次: 2 總數: 4",
                             "none C",
                             "buzzer",
                         }));
    EXPECT_TRUE(t.dump().startsWith("title \"K1出菜單-0001 ->A5-0031\""));
    EXPECT_EQ(t.w->KPortSlipNo(), 1);
    EXPECT_EQ(t.w->job().KPortTitle, "K1出菜單-0001");
    EXPECT_EQ(t.w->KPortMaxRNo(), t.value("SELECT MAX(RNo) FROM ORDERI").toLongLong());
    EXPECT_EQ(t.value("SELECT COUNT(*) FROM ORDERI WHERE KPMark IS NOT NULL OR KSMark IS NOT NULL"), "0");
    EXPECT_EQ(t.errorLog(), "");
}

TEST(ListItemTicket, RowTexts) {
    struct Case {
        const char* what;
        QString tblName;
        QString name, type, caption, remark;
        double qty, amt;
        QStringList lines;  // from the row's notice line to its way back
    };
    const Case cases[] = {
        {"positive with caption and remark", "A5", "牛肉麵", "IT", "大", "小辣", 2, 240, {"cell A5. 牛肉麵-大 <小辣>|2"}},
        {"no table name", "", "牛肉麵", "IT", "", "", 0.5, 60, {"cell . 牛肉麵|0.5"}},
        {"data with the table's separators", "A5", "A|B;C", "IT", "", "x;y|z", 1, 10, {"cell A5. A|B;C <x;y|z>|1"}},
        {"return of two", "A5", "排骨", "IT", "", "不要", -2, -240,
         {"red   ..<<通知>>.. ", "cell 排骨 退2份|退", "black           "}},
        {"rush call", "A5", "排骨", "IT", "", "", 0, 0,
         {"red   ..<<通知>>.. ", "cell 排骨 0份|快", "black           "}},
        {"quantity 0 with an amount", "A5", "排骨", "IT", "", "", 0, 120,
         {"red   ..<<通知>>.. ", "cell 排骨 退0份|退", "black           "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TicketWorld t;
        t.header({{"TblName", c.tblName}});
        t.item(c.name, c.qty, c.amt, {{"ItemType", c.type}, {"PriceCap", c.caption}, {"Remark", c.remark}});
        ASSERT_TRUE(listItem(t));
        const QStringList l = t.lines();
        EXPECT_EQ(l.mid(3, c.lines.size()), c.lines);
        EXPECT_EQ(l.at(3 + c.lines.size()), "line");
    }
}

// Every row is a line of its own, and an add-on or taste reads as on a strip
// of its own: of 0, NULL or "" its name and remark, under its dish or
// opening its round; a negative one its signed quantity in black under an
// ordered or rush-called dish of its round, the return form under a
// returned dish or opening its round. Sorted by type, each row reads with
// its own dish of the round's list order, wherever the sort puts it. The
// counts are as for any row.
TEST(ListItemTicket, AddOnsReadAsOnTheirStrips) {
    struct Row {
        QString name, type;
        QVariant qty;
        double amt;
        QString remark;
        int typeNo = 3;
    };
    const QString notice = "red   ..<<通知>>.. ";
    const QString black = "black           ";
    const struct {
        const char* what;
        std::vector<Row> rows;
        QStringList lines;
        QString sortByType = "";
    } cases[] = {
        {"three tastes under a drink",
         {{"綠茶", "IT", 1, 30, ""}, {"去冰", "T1", 0, 0, "少一點"}, {"少糖", "TN", QVariant(), 0, ""}, {"加蒜", "A1", -1, -10, ""}},
         {"cell A5. 綠茶|1", "cell  -(去冰) <少一點>|", "cell  -(少糖)|", "cell  -(加蒜)|-1"}},
        {"under a rush call",
         {{"牛肉麵", "IT", 0, 0, ""}, {"去醬", "T1", -1, 0, "全"}},
         {notice, "cell 牛肉麵 0份|快", black, "cell  -(去醬) <全>|-1"}},
        {"opening its round",
         {{"去冰", "T1", "", 0, ""}, {"加蒜", "A1", -1, -10, ""}},
         {"cell  -(去冰)|", notice, "cell  -(加蒜) 退1份|退", black}},
        {"under a return", {{"排骨", "IT", -1, -90, ""}, {"加蒜", "A1", -1, -10, ""}},
         {notice, "cell 排骨 退1份|退", black, notice, "cell  -(加蒜) 退1份|退", black}},
        {"sorted away from its ordered dish",
         {{"排骨飯", "IT", 1, 90, "", 2}, {"去醬", "T1", -1, 0, "", 1}},
         {"cell  -(去醬)|-1", "cell A5. 排骨飯|1"},
         "Y"},
        {"sorted under an ordered dish, its own returned",
         {{"雞腿飯", "IT", 1, 100, "", 1}, {"排骨飯", "IT", -1, -90, "", 3}, {"加蒜", "A1", -1, -10, "", 2}},
         {"cell A5. 雞腿飯|1", notice, "cell  -(加蒜) 退1份|退", black, notice, "cell 排骨飯 退1份|退", black},
         "Y"},
        {"sorted, opening its round",
         {{"加蒜", "A1", -1, -10, "", 2}, {"排骨飯", "IT", 1, 90, "", 1}},
         {"cell A5. 排骨飯|1", notice, "cell  -(加蒜) 退1份|退", black},
         "Y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TicketWorld t;
        t.param("KPSortByType", c.sortByType);
        t.header({{"TblName", "A5"}});
        for (const Row& r : c.rows)
            t.item(r.name, 0, r.amt, {{"ItemType", r.type}, {"Qty", r.qty}, {"Remark", r.remark}, {"TypeNo", r.typeNo}});
        ASSERT_TRUE(listItem(t));
        const QStringList l = t.lines();
        EXPECT_EQ(l.mid(3, c.lines.size()), c.lines);
        EXPECT_EQ(l.at(3 + c.lines.size()), "line");
    }
}

// A rule or page-break row is no dish and no rush call: a short rule, as
// on the order ticket, with no notice and no red; the add-on behind it
// still reads with its dish, and the counts take the row as before.
TEST(ListItemTicket, RuleRowsPrintAsRules) {
    for (const QString rule : {"------", "---"}) {
        SCOPED_TRACE(rule.toStdString());
        TicketWorld t;
        t.header({{"TblName", "A5"}});
        t.item("排骨飯", 1, 90);
        t.item(rule, 0, 0);
        t.item("去醬", -1, 0, {{"ItemType", "T1"}});
        ASSERT_TRUE(listItem(t));
        EXPECT_EQ(t.lines().mid(3), (QStringList{"cell A5. 排骨飯|1", "line", "cell  -(去醬)|-1", "line",
                                                 "black 總項次: 2 總數: 1", "none C", "buzzer"}));
        // The short rule starts a little in from the margin, where the
        // order ticket's does; the footer's rule starts at the margin.
        static const QRegularExpression ruleLines("^line (\\d+),", QRegularExpression::MultilineOption);
        QStringList starts;
        for (auto it = ruleLines.globalMatch(t.dump()); it.hasNext();) starts << it.next().captured(1);
        ASSERT_EQ(starts.size(), 3) << t.dump().toStdString();
        EXPECT_EQ(starts[1].toInt(), starts[2].toInt() + 100);
    }
}

TEST(ListItemTicket, RedRowsSwitchBackToBlackAndMoveUp) {
    TicketWorld t;
    t.header();
    t.item("排骨", -1, -120);
    t.item("牛肉麵", 1, 120);
    ASSERT_TRUE(listItem(t));
    // The notice in the red device font, the return in red Arial, the
    // blank line in the black device font; the next row starts 250 twips
    // above the blank line's foot, in black.
    const QString d = t.dump();
    static const QRegularExpression pattern(
        "text 0,\\d+ \\d+x\\d+ \"8 cpi \\(RED\\)\" 14 red \"  \\.\\.<<通知>>\\.\\. \"\n"
        "table .*\n(?:.*\n){3}  text .* \"Arial\" 14 red \"退\"\n"
        "text 0,(\\d+) \\d+x(\\d+) \"8 cpi\" 14 black \" {10}\"\n"
        "table 0,(\\d+) .*\n.*\n  text .* \"Arial\" 14 black \"A5. 牛肉麵\"");
    const QRegularExpressionMatch m = pattern.match(d);
    ASSERT_TRUE(m.hasMatch()) << d.toStdString();
    EXPECT_EQ(m.captured(3).toInt(), m.captured(1).toInt() + m.captured(2).toInt() - 250);
    EXPECT_EQ(t.w->vsp().TextColor(), 0);
    EXPECT_EQ(t.w->vsp().FontName(), "Arial");
}

TEST(ListItemTicket, NumberTitleAndHeader) {
    struct Case {
        const char* what;
        QString kPort;
        QString storedMark;
        QString printList;
        bool failedDraw;
        qint64 number;
        QString title;
        QString headerLine;  // "" when nothing prints
        QString series;      // the series drawn from, "" when none
    };
    const Case cases[] = {
        {"first print", "K1", "", "Y", false, 1, "K1出菜單-0001", "K1-0001", "I1/20240315"},
        {"long port", "KITCH5", "", "Y", false, 1, "KITCH5出菜單-0001", "KITCH5-0001", "TCH5/LI240315"},
        {"reprint of 0012", "K1", "0012", "Y", false, 12, "K1補印單-0012", "K1-0012", ""},
        {"reprint of a stored 12", "K1", "12", "Y", false, 12, "K1補印單-12", "K1-0012", ""},
        {"no ticket wanted: the number still settles", "K1", "", "N", false, 1, "K1出菜單-0001", "", "I1/20240315"},
        {"failed draw", "K1", "", "Y", true, 0, "K1出菜單-0000", "K1-0000", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TicketWorld t;
        t.kPort = c.kPort;
        t.header();
        t.item("牛肉麵", 1, 120, c.storedMark.isEmpty() ? QVariantMap{} : QVariantMap{{"KPMark", c.storedMark}});
        if (c.failedDraw) t.exec("DROP TABLE xxNO");
        ASSERT_TRUE(listItem(t, "K1", c.printList));
        EXPECT_EQ(t.w->KPortSlipNo(), c.number);
        EXPECT_EQ(t.w->job().KPortTitle, c.title);
        EXPECT_EQ(t.w->KPortMaxRNo(), t.value("SELECT MAX(RNo) FROM ORDERI").toLongLong());
        EXPECT_EQ(t.jobCount(), c.headerLine.isEmpty() ? 0 : 1);
        if (!c.headerLine.isEmpty()) {
            EXPECT_EQ(t.lines().value(1), "black " + c.headerLine + "                 點單時間: 12:00");
        }
        if (c.failedDraw) {
            EXPECT_TRUE(t.textLog().contains("編號程序錯誤-KPort:K1/NoBy:20240315"));
        } else {
            EXPECT_EQ(t.value("SELECT NoCode || '/' || NoBy FROM xxNO"), c.series);
        }
    }
}

TEST(ListItemTicket, RefusalsLogTheirLineAndKeepThePreviousNumber) {
    struct Case {
        const char* what;
        QString printer;
        QVariantMap header;  // no header when empty
        bool rows;
        QString logLine;
    };
    const QVariantMap open{{"TblName", "A5"}};
    const Case cases[] = {
        {"no printer", "", open, true, "廚房印表機設定錯誤(pvPrinter), 無法列印:\r\n"},
        {"unknown printer", "K9", open, true, "廚房印表機尚未安裝(pvPrinter), 無法列印:K9\r\n"},
        {"no header", "K1", {}, true, "無法讀取點單主檔:A5-0031\r\n"},
        {"closed header", "K1", {{"OPDate", "2024-03-15"}}, true, "無法讀取點單主檔:A5-0031\r\n"},
        {"no rows", "K1", open, false, "無法讀取點單明細檔:A5-0031/12:00:00\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TicketWorld t;
        if (!c.header.isEmpty()) t.header(c.header);
        if (c.rows) t.item("牛肉麵", 1, 120);
        t.item("滷蛋", 1, 15, {{"OrderTime", "12:30:00"}});  // another round of the order
        t.w->setKPortSlipNo(5);
        t.w->job().KPortTitle = "previous";
        EXPECT_FALSE(listItem(t, c.printer));
        EXPECT_TRUE(t.textLog().endsWith(" => " + c.logLine)) << t.textLog().toStdString();
        EXPECT_EQ(t.w->KPortSlipNo(), 5);
        EXPECT_EQ(t.w->job().KPortTitle, "previous");
        EXPECT_EQ(t.value("SELECT COUNT(*) FROM xxNO"), "0");
        EXPECT_EQ(t.jobCount(), 0);
    }
}

TEST(ListItemTicket, SortByTypeThenName) {
    for (const QString mode : {"", "Y", "G"}) {
        SCOPED_TRACE(mode.toStdString());
        TicketWorld t;
        t.param("KPSortByType", mode);
        t.header();
        t.item("紅茶", 1, 30, {{"TypeNo", 2}});
        t.item("湯", 1, 30, {{"TypeNo", 1}});
        t.item("滷蛋", 1, 15, {{"TypeNo", 2}});
        ASSERT_TRUE(listItem(t));
        const QStringList listOrder{"A5. 紅茶|1", "A5. 湯|1", "A5. 滷蛋|1"};
        const QStringList byType{"A5. 湯|1", "A5. 滷蛋|1", "A5. 紅茶|1"};
        EXPECT_EQ(cells(t), mode == "Y" ? byType : listOrder);
    }
}

TEST(ListItemTicket, HeaderInArialAfterATicketThatLeftAnotherFace) {
    TicketWorld t;
    t.header();
    t.item("牛肉麵", 1, 120);
    t.w->vsp().setFontName("細明體");
    ASSERT_TRUE(listItem(t));
    EXPECT_TRUE(t.dump().contains("\"Arial\" 10 black \"K1-0001 ")) << t.dump().toStdString();
    EXPECT_EQ(t.w->vsp().FontName(), "Arial");
}

TEST(ListItemTicket, FailuresAndNestedCalls) {
    // The printer disappears after the heading's event pump: the document
    // cannot be submitted.
    TicketWorld t;
    t.header();
    t.item("牛肉麵", 1, 120);
    const QString k1 = t.env.path("printers/K1");
    t.env.clock.onDoEvents = [&] { QDir().rename(k1, k1 + "-gone"); };
    EXPECT_FALSE(listItem(t));
    t.env.clock.onDoEvents = nullptr;
    QDir().rename(k1 + "-gone", k1);
    EXPECT_EQ(t.jobCount(), 0);
    EXPECT_FALSE(t.w->vsp().IsDocOpen());
    EXPECT_TRUE(t.errorLog().contains("處理程序: (PrintListItem)"));

    // A call that arrives through the event pump while a job runs is
    // refused and leaves the running job's number alone.
    bool inner = true;
    qint64 slipInside = -1;
    t.env.clock.onDoEvents = [&] {
        inner = listItem(t);
        slipInside = t.w->KPortSlipNo();
    };
    ASSERT_TRUE(listItem(t));
    t.env.clock.onDoEvents = nullptr;
    EXPECT_FALSE(inner);
    EXPECT_EQ(slipInside, 2);
    EXPECT_EQ(t.w->KPortSlipNo(), 2);
    EXPECT_EQ(t.jobCount(), 1);
}

}  // namespace
}  // namespace kp::test
