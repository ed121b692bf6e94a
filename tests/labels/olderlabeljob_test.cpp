// The older label job: its printer and header checks, a walk that neither
// prints nor marks, and the add-on collector's listing, marks and cursor.

#include "labelworld.h"

#include "foundation/dbconnect.h"
#include "foundation/globals.h"

#include <gtest/gtest.h>

using namespace kp;
using kp::test::LabelWorld;

namespace {

int jobs(LabelWorld& t) { return static_cast<int>(t.spooler->jobs("L1", spool::WhichJobs::All).size()); }

// The marks as one string in row order, such as "奶茶= 加蛋=0021", so a mark on a wrong row shows too.
// Reads the global connection, so a LabelWorld must be alive.
QString marks() {
    QStringList out;
    db::Recordset rs = requireCN().query("SELECT ItemName, KSMark FROM ORDERI ORDER BY RNo");
    for (; !rs.eof(); rs.moveNext()) out << rs.field(0).text() + u'=' + rs.field(1).text();
    return out.join(u' ');
}

QString apLog() {
    QStringList out;
    db::Recordset rs = requireCN().query("SELECT ActionID, LogMsg FROM xxAPLOG ORDER BY 1, 2");
    for (; !rs.eof(); rs.moveNext()) out << rs.field(0).text() + u':' + rs.field(1).text();
    return out.join(u'|');
}

void header(LabelWorld& t) { t.exec("INSERT INTO ORDERH (OrderPID, Remark) VALUES ('A5-0031', '少辣')"); }

// 奶茶 (unmarked) with 加蛋 and 珍珠*2-少, 紅茶 (marked 0012) with 加料, then
// 綠茶 (unmarked) with nothing after it.
void round(LabelWorld& t) {
    t.item("奶茶", 1, 50);
    t.item("加蛋", 1, 10, {{"ItemType", "A1"}});
    t.item("珍珠", 2, 20, {{"ItemType", "T1"}, {"Remark", "少"}});
    t.item("紅茶", 1, 30, {{"KSMark", "0012"}});
    t.item("加料", 1, 5, {{"ItemType", "AN"}});
    t.item("綠茶", 1, 30);
}

}  // namespace

TEST(OlderLabelJob, RefusesWithoutAPrinter) {
    LabelWorld t;
    // Header and rows are in place, so the printer name alone causes the refusals: an empty name
    // and one not installed log different messages, and both end before a document exists.
    header(t);
    round(t);
    EXPECT_FALSE(t.w->PrintP35("A5-0031", "12:00:00", "L1", ""));
    EXPECT_TRUE(t.textLog().contains("標籤印表機設定錯誤, 無法列印:\r\n"));
    EXPECT_FALSE(t.w->PrintP35("A5-0031", "12:00:00", "L1", "L9"));
    EXPECT_TRUE(t.textLog().contains("標籤印表機尚未安裝, 無法列印:L9\r\n"));
    EXPECT_EQ(t.w->vsp().document(), nullptr);
    EXPECT_EQ(apLog(), "");
}

TEST(OlderLabelJob, AMissingHeaderIsLoggedOnce) {
    LabelWorld t;
    // No header() call: the job has to stop at the missing ORDERH row, with one entry and before
    // it opens a document.
    round(t);
    EXPECT_FALSE(t.w->PrintP35("A5-0031", "12:00:00", "L1", "L1"));
    EXPECT_EQ(apLog(), "PrintP35:無法讀取點單主檔:A5-0031");
    EXPECT_EQ(t.w->vsp().document(), nullptr);
}

// The job draws no label, so it writes no label number, logs no reprint
// and prints nothing; it still reads the header and walks the round.
TEST(OlderLabelJob, WalksTheRoundWithoutPrintingOrMarking) {
    for (const QString& custApp : {QString(), QStringLiteral("綠舟")}) {
        SCOPED_TRACE(custApp.toStdString());
        LabelWorld t;
        // Set after the world is built, since its constructor clears it.
        CustApp = custApp;
        header(t);
        round(t);
        t.registry("KP", "chkNoBell", "Y");
        // Gives the document name its 0007. The check for 7 after the job shows that the number is
        // not used up when nothing is drawn.
        t.w->setKPortSlipNo(7);
        const QString before = marks();
        ASSERT_TRUE(t.w->PrintP35("A5-0031", "12:00:00", "L1", "L1"));
        EXPECT_EQ(marks(), before);
        EXPECT_EQ(apLog(), "");
        EXPECT_EQ(jobs(t), 0);
        EXPECT_FALSE(t.w->vsp().IsDocOpen());
        EXPECT_EQ(t.w->vsp().DocName(), ".出菜單號: 0007 ->A5-0031");
        EXPECT_EQ(t.w->vsp().Device(), "L1");
        EXPECT_EQ(t.w->KPortOrderNote(), "少辣");
        EXPECT_TRUE(t.w->KPortBellDone());
        EXPECT_EQ(t.w->KPortSlipNo(), 7);
        EXPECT_EQ(t.env.clock.doEventsCalls, 1);
        EXPECT_EQ(t.errorLog(), "");
    }
    CustApp.clear();
}

TEST(OlderLabelJob, EndsWithoutADocumentWhenTheRoundCannotBeWalked) {
    struct Case {
        const char* what;
        const char* sql;  // run before the job
        bool result;
    };
    // Finding nothing to label is a success: no rows, or just names beginning with "^", return
    // True without a document. A failing query returns False and is recorded.
    const std::vector<Case> cases = {
        {"no rows", "DELETE FROM ORDERI", true},
        {"only hidden rows", "UPDATE ORDERI SET ItemName = '^' || ItemName", true},
        {"item query fails", "DROP TABLE ORDERI", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LabelWorld t;
        header(t);
        round(t);
        t.exec(c.sql);
        EXPECT_EQ(t.w->PrintP35("A5-0031", "12:00:00", "L1", "L1"), c.result);
        EXPECT_EQ(t.w->vsp().document(), nullptr);
        EXPECT_EQ(t.errorLog().contains("(PrintP35)"), !c.result);
    }
}

// GetA1items starts at the row after the cursor and takes add-ons until another item or the end,
// then leaves the cursor on the last one taken. From row 0 it takes 加蛋 and 珍珠, meets 紅茶 and lands
// on 珍珠, so the caller's own moveNext reaches 紅茶. The starting row is neither listed nor marked,
// even if it is an add-on itself.
TEST(OlderLabelJob, CollectsTheAddOnsAfterTheItem) {
    struct Case {
        const char* what;
        // The round has rows 0 to 5, so 6 stands past the end.
        int at;  // the row the cursor stands on
        // The number written to the listed rows; one beginning with 補 is a reprint and writes
        // none.
        QString sno;
        // A quantity of 1 is left out, 2 follows a "*", and a remark follows a "-": Qty 2 with 少
        // gives "/珍珠*2-少".
        QString listing;
        QString landsOn;  // "" when past the end
        QString marks;
    };
    const QString unmarked = QStringLiteral("奶茶= 加蛋= 珍珠= 紅茶=0012 加料= 綠茶=");
    const std::vector<Case> cases = {
        {"add-ons marked", 0, "0021", "/加蛋/珍珠*2-少", "珍珠", "奶茶= 加蛋=0021 珍珠=0021 紅茶=0012 加料= 綠茶="},
        {"reprint marks none", 0, "補0021", "/加蛋/珍珠*2-少", "珍珠", unmarked},
        {"one add-on", 3, "0022", "/加料", "加料", "奶茶= 加蛋= 珍珠= 紅茶=0012 加料=0022 綠茶="},
        {"none, the last row", 5, "0023", "", "綠茶", unmarked},
        {"an add-on first", 1, "0024", "/珍珠*2-少", "珍珠", "奶茶= 加蛋= 珍珠=0024 紅茶=0012 加料= 綠茶="},
        {"past the end", 6, "0025", "", "", unmarked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LabelWorld t;
        round(t);
        db::Recordset rs = t.rowsAt(c.at);
        EXPECT_EQ(t.w->GetA1items(rs, c.sno), c.listing);
        EXPECT_EQ(rs.eof() ? QString() : rs.field("ItemName").text(), c.landsOn);
        EXPECT_EQ(marks(), c.marks);
    }
}

// Add-ons that end the round: the item's next step goes past the end.
TEST(OlderLabelJob, AddOnsEndingTheRoundLeaveTheCursorOnTheLastRow) {
    LabelWorld t;
    t.item("奶茶", 1, 50);
    t.item("加蛋", 1, 10, {{"ItemType", "TN"}});
    db::Recordset rs = t.rowsAt(0);
    EXPECT_EQ(t.w->GetA1items(rs, "0030"), "/加蛋");
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.field("ItemName").text(), "加蛋");
    // The step a walk over the round takes next. From the last add-on it reaches the end, so the
    // walk stops there.
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
}
