// The red strip, the long strip and the older simple strip on their own,
// called on the round's rows positioned on one item.

#include "ticketworld.h"

#include "foundation/dbconnect.h"
#include "foundation/globals.h"

#include <gtest/gtest.h>

using namespace kp;
using kp::test::TicketWorld;

namespace {

enum class Which { Red, Long, Older };

struct StripCase : TicketWorld {
    StripCase() { header(); }
    // The strip on row `index`; `at` is the item name it left the rows on.
    void strip(Which which, int index, const QString& sno = "0012", int split = 0) {
        w->Load();
        w->vsp().setDevice("K1");
        rs = requireCN().query("SELECT * FROM ORDERI ORDER BY ListNo");
        for (int i = 0; i < index; ++i) rs.moveNext();
        if (which == Which::Red) w->PrintKPortRed(rs, sno, split, "4", "湯品");
        else if (which == Which::Long) w->PrintKPortItem(rs, sno, split, "7", "W01");
        else w->PrintSortItem(rs, sno, split, "7", "W01");
        at = rs.field("ItemName").text();
    }
    // The add-on rows the strip carries, as it tells the driving.
    int folded() const { return w->job().foldedRows; }
    db::Recordset rs;
    QString at;
};

}  // namespace

// The red strip: every line red, fixed sizes; add-ons folded with their
// absolute quantity, except after a return, a rush call or on a unit strip.
TEST(StripRed, LinesAndFolding) {
    struct Case {
        const char* name;
        double qty;
        int split;
        QStringList lines;  // from the heading
        int folded;
        QString at;
    };
    const std::vector<Case> cases = {
        {"order", 2, 0,
         {"red 湯品-0012  A5-0031", "cell 炒飯 <少辣>|2", "cell |/加蛋*-2-分開/去冰", "red   <2024/03/15>  [客數:"},
         2, "去冰"},
        {"return", -1, 0, {"red 湯品-0012  A5-0031", "cell [退]炒飯  <少辣> -1|[退]", "red   <2024/03/15>  [客數:"}, 0, "炒飯"},
        {"rush", 0, 0, {"red 湯品-0012  A5-0031", "cell [快]炒飯 <少辣>|快上", "red   <2024/03/15>  [客數:"}, 0, "炒飯"},
        {"unit", 2, 3, {"red 湯品-0012-3  A5-0031", "cell 炒飯 <少辣>|1", "red   <2024/03/15>  [客數:"}, 0, "炒飯"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StripCase t;
        t.item("炒飯", c.qty, 80 * c.qty, {{"Remark", "少辣"}, {"OrderPID", "A5-0031"}});
        t.item("加蛋", -2, -20, {{"ItemType", "A1"}, {"Remark", "分開"}});
        t.item("去冰", 1, 0, {{"ItemType", "TN"}});
        t.item("紅茶", 1, 30);
        t.strip(Which::Red, 0, "0012", c.split);
        QStringList lines = t.lines();
        const qsizetype head = lines.indexOf("red 湯品-0012" + QString(c.split ? "-3" : "") + "  A5-0031");
        ASSERT_GE(head, 0) << lines.join('\n').toStdString();
        QStringList kept;
        for (const QString& l : lines.mid(head))
            if (l.startsWith("cell") || l.contains("湯品") || l.contains("客數")) kept << l;
        EXPECT_EQ(kept, c.lines);
        for (const QString& l : lines.mid(0, lines.indexOf("buzzer")))
            EXPECT_FALSE(l.startsWith("black ")) << l.toStdString();
        EXPECT_EQ(t.folded(), c.folded);
        EXPECT_EQ(t.at, c.at);
    }
}

TEST(StripRed, HeadingRepeatedAndReprint) {
    StripCase t;
    t.param("KPAddTblName", "Y");
    t.item("炒飯", 1, 80);
    t.item("加蛋", 1, 10, {{"ItemType", "A1"}});
    t.strip(Which::Red, 0, "補0012");
    EXPECT_EQ(t.lines().count("red 湯品-補0012  A5-0031"), 2);
    EXPECT_EQ(t.folded(), 1);
}

// The long strip: number and table, waiter, running number, the set head's
// add-ons listed, the item count; returns and rush calls; the older strip's
// differences.
TEST(StripLong, Layouts) {
    struct Case {
        const char* name;
        Which which;
        QString type;
        double qty, amt;
        QStringList lines;
        QString at;
    };
    const QString foot = "black   <2024/03/15> 共7項";
    const QString redFoot = "red   <2024/03/15> 共7項";  // red stays to the end
    const std::vector<Case> cases = {
        {"set head", Which::Long, "S1", 2, 200,
         {"black 0012  桌號: A5-0031", "black  服務員: W01", "black   第3項", "cell 套餐|2", "black     -(加蛋)",
          "black     -(去冰)", foot},
         "去冰"},
        {"return", Which::Long, "IT", -2, -200,
         {"black 0012  桌號: A5-0031", "red  服務員: W01", "red   第3項", "cell [退]套餐 2份|[退]", redFoot}, "套餐"},
        {"rush", Which::Long, "IT", 0, 0,
         {"black 0012  桌號: A5-0031", "red  服務員: W01", "red   第3項", "cell [快]套餐|快上", redFoot}, "套餐"},
        {"older", Which::Older, "S1", 2, 200,
         {"black 0012  桌號: A5", "black  服務員: W01", "black   第3項", "cell 套餐|2", foot, "black A5-0031"},
         "套餐"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StripCase t;
        if (c.which == Which::Older) t.param("KPAddTblName", "Y");
        t.item("套餐", c.qty, c.amt, {{"ItemType", c.type}, {"TblName", "A5"}});
        t.item("加蛋", 1, 10, {{"ItemType", "A1"}});
        t.item("去冰", 1, 0, {{"ItemType", "TN"}});
        t.item("紅茶", 1, 30);
        t.strip(c.which, 0, "0012", 3);
        QStringList kept;
        for (const QString& l : t.lines())
            if (!l.contains("時間") && l != "page" && l != "line" && l != "buzzer" && !l.startsWith("none") && l != "black ") kept << l;
        EXPECT_EQ(kept, c.lines);
        EXPECT_EQ(t.at, c.at);
        EXPECT_TRUE(t.dump().contains(".出菜條號: 0012"));
    }
}

// After a ticket that sounded no buzzer, the long strip still prints Arial,
// not the footer's Ming face.
TEST(StripLong, ArialAfterASilentTicket) {
    TicketWorld t;
    t.registry("chkNoBell", "Y");
    t.param("KPLongSize", "Y");
    t.header();
    t.item("炒飯", 1, 80);
    ASSERT_TRUE(t.print("K1", "Y", "Y"));
    const QStringList dumps = t.jobDumps();
    ASSERT_EQ(dumps.size(), 2);
    EXPECT_FALSE(dumps[1].contains("細明體")) << dumps[1].toStdString();
}
