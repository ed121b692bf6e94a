/*
 * Checks how query results end up as text in a flex grid, once through a loader that is given SQL
 * text and once through a loader that is given an open recordset, and how a short status message
 * runs its course. The database fixtures create a fresh test database, insert rows with and
 * without NULLs, and the tests read the grid back cell by cell. Message boxes, beeps and sleeps
 * are recorded by the test environment, so a test can count them. The date pattern and the error
 * file are globals, which is why they are reset after use.
 */
#include "foundation/globals.h"
#include "foundation/gridload.h"
#include "platform/db/connection.h"
#include "platform/db/support/testdatabase.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

namespace kp {
namespace {

// The list is as long as the grid is wide, so comparing it with an expected row checks the column
// count too.
QStringList rowOf(const ui::FlexGrid& g, int row) {
    QStringList cells;
    for (int c = 0; c < g.Cols(); ++c) cells << g.TextMatrix(row, c);
    return cells;
}

// The grid loader on a POS database, with the business dates shown in the
// Republic of China pattern.
class LoadFGBase : public ::testing::Test {
protected:
    void open(test::DbKind kind) {
        db_ = std::make_unique<test::TestDatabase>(kind, env_.dir());
        cn_.open(db_->connString());
        cn_.execute(QStringLiteral(
            "INSERT INTO ORDERH (OrderPID, OrderDate, Remark, OPDate, FileDate, UpdDate) VALUES "
            "('P1', '2024-03-07', '靠窗', NULL, '2024-03-01 10:11:12', '2024-03-02 13:14:15'), "
            "('P2', NULL, NULL, NULL, NULL, NULL)"));
        // Years are shown counted from 1911, so 2024 comes out as 113 in the expected cells.
        Calendar = QStringLiteral("CC/MM/DD");
    }
    // Calendar outlives the fixture; without the reset, later tests in the same process would see
    // the pattern set by open().
    void TearDown() override { Calendar = QStringLiteral("YYYY/MM/DD"); }

    // Members are destroyed in reverse order: the connection goes before the database it is open
    // on, and env_, whose directory the database was given, goes last.
    test::TestEnv env_;
    std::unique_ptr<test::TestDatabase> db_;
    db::Connection cn_;
};

// What differs between the kinds: type classes and the case of the names.
class LoadFGOnEveryKind : public LoadFGBase, public ::testing::WithParamInterface<test::DbKind> {
protected:
    void SetUp() override {
        KP_REQUIRE_DB_KIND(GetParam());
        open(GetParam());
    }
};

class LoadFGTest : public LoadFGBase {
protected:
    void SetUp() override { open(test::DbKind::SQLite); }
};

TEST_P(LoadFGOnEveryKind, RowsInQueryOrderBelowTheHeadingWithDatesByTypeClass) {
    ui::FlexGrid g;
    g.setFormatString(QStringLiteral("單號|日期|時間|建檔日期|修改時間|備註"));
    g.AddItem(QStringLiteral("old"));
    // The FileDate column is fetched twice, once under the alias Stamp, so one stored value shows
    // both treatments: 113/03/01 as Stamp, 2024/03/01 10:11:12 as FileDate.
    const bool loaded = LoadFG(cn_,
                               QStringLiteral("SELECT OrderPID, OrderDate, FileDate AS Stamp, FileDate, UpdDate, Remark "
                                              "FROM ORDERH ORDER BY OrderPID"),
                               g);
    EXPECT_TRUE(loaded);
    // Heading plus two orders; the row "old" was replaced. ASSERT stops here on a mismatch, before
    // rows are read by index.
    ASSERT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.Cols(), 6);
    EXPECT_EQ(rowOf(g, 0), (QStringList{"單號", "日期", "時間", "建檔日期", "修改時間", "備註"}));
    // A date and a date-time of another name follow Calendar; FileDate and
    // UpdDate keep their time, whatever case the database reports them in.
    EXPECT_EQ(rowOf(g, 1), (QStringList{"P1", "113/03/07", "113/03/01", "2024/03/01 10:11:12",
                                        "2024/03/02 13:14:15", "靠窗"}));
    EXPECT_EQ(rowOf(g, 2), (QStringList{"P2", "", "", "", "", ""}));  // NULLs are empty
    EXPECT_EQ(g.Row(), 1);
    EXPECT_TRUE(g.Redraw());
    EXPECT_TRUE(env_.notifier.boxes.empty());
}

TEST_P(LoadFGOnEveryKind, ADateNamedFileDateStillFollowsCalendar) {
    ui::FlexGrid g;
    // The reverse of the Stamp case: the name alone does not exempt a field. OrderDate is a plain
    // date, so under the alias FileDate it still becomes 113/03/07.
    EXPECT_TRUE(LoadFG(cn_, QStringLiteral("SELECT OrderDate AS FileDate FROM ORDERH WHERE OrderPID = 'P1'"), g));
    EXPECT_EQ(g.TextMatrix(1, 0), QStringLiteral("113/03/07"));
}

TEST_P(LoadFGOnEveryKind, TheKitchenPortGridOfTheMainWindow) {
    cn_.execute(QStringLiteral("INSERT INTO KPORT (KPort, KPortType, KPortName, PrintList, PrintItem, Remark, FileDate, "
                               "UpdDate) VALUES ('K1', 'EPSONTM', '廚房一', 'Y', 'N', NULL, '2024-03-01 08:00:00', "
                               "'2024-03-05 09:30:00')"));
    ui::FlexGrid g;
    g.setFormatString(
        QStringLiteral("序號|送廚出口|印表機型|印表機名稱|印出菜單|印出菜條|備註說明|建檔日期|修改時間"));
    // Cells are filled by position, so the nine fields must stay in the order of the nine
    // headings.
    LoadFG(cn_,
           QStringLiteral("Select RNo, KPort, KPortType, KPortName, ") +
               QStringLiteral(" PrintList, PrintItem, Remark, FileDate, UpdDate ") + QStringLiteral(" From KPORT"),
           g);
    ASSERT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.TextMatrix(0, 3), QStringLiteral("印表機名稱"));
    // mid(1) drops RNo, which the INSERT does not supply, and leaves the other eight cells to
    // compare.
    EXPECT_EQ(rowOf(g, 1).mid(1), (QStringList{"K1", "EPSONTM", "廚房一", "Y", "N", "", "2024/03/01 08:00:00",
                                               "2024/03/05 09:30:00"}));
}

TEST_F(LoadFGTest, AnEmptyResultLeavesTheFixedRowsAndTheColumns) {
    ui::FlexGrid g;
    g.setFormatString(QStringLiteral("a|b"));
    g.AddItem(QStringLiteral("x\ty"));
    // False with no message box means "no rows" rather than an error. The three fields of the
    // query do not widen the two-column grid, but the old row is removed.
    EXPECT_FALSE(LoadFG(cn_, QStringLiteral("SELECT OrderPID, OrderDate, Remark FROM ORDERH WHERE 1 = 0"), g));
    EXPECT_EQ(g.Rows(), 1);
    EXPECT_EQ(g.Cols(), 2);
    EXPECT_EQ(g.Row(), -1);  // only the heading: no current row
    EXPECT_TRUE(g.Redraw());
    EXPECT_TRUE(env_.notifier.boxes.empty());
}

TEST_F(LoadFGTest, KeepRowsAppendsAndTakesTheNewFieldCount) {
    ui::FlexGrid g;
    g.setFormatString(QStringLiteral("a|b|c"));
    g.AddItem(QStringLiteral("x\ty\tz"));
    EXPECT_FALSE(LoadFG(cn_, QStringLiteral("SELECT OrderPID FROM ORDERH WHERE 1 = 0"), g, true));
    EXPECT_EQ(g.Rows(), 2);  // old rows kept, columns untouched
    EXPECT_EQ(g.Cols(), 3);
    // One heading, one old row and two orders make four rows. The two fields narrow the grid from
    // three columns, so the old row reads back without its "z".
    EXPECT_TRUE(LoadFG(cn_, QStringLiteral("SELECT OrderPID, Remark FROM ORDERH ORDER BY OrderPID"), g, true));
    EXPECT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.Cols(), 2);
    EXPECT_EQ(rowOf(g, 1), (QStringList{"x", "y"}));
    EXPECT_EQ(rowOf(g, 3), (QStringList{"P2", ""}));
}

TEST_F(LoadFGTest, AFailingQueryIsReportedWithItsText) {
    // Set before the failing query, so the error file named while it is reported lies in the test
    // directory.
    gErrFile = env_.path(QStringLiteral("kitchenprint.ERR"));
    ui::FlexGrid g;
    g.setCols(1);
    g.AddItem(QStringLiteral("kept"));
    const QString sql = QStringLiteral("SELECT Nothing FROM NoSuchTable");
    EXPECT_FALSE(LoadFG(cn_, sql, g));
    ASSERT_EQ(env_.notifier.boxes.size(), 1u);
    EXPECT_TRUE(env_.notifier.boxes[0].prompt.contains(QStringLiteral("處理程序: (LoadFG\r\npvSQL:") + sql + u')'));
    // A failing query keeps the old rows, whereas an empty result without the keep flag cuts the
    // grid down to its heading.
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_TRUE(g.Redraw());
    gErrFile.clear();
}

// Without this line the TEST_P bodies would not run at all; it makes one instance of them per
// database kind.
INSTANTIATE_TEST_SUITE_P(Kinds, LoadFGOnEveryKind, ::testing::ValuesIn(test::allDbKinds()), test::dbKindName);

// This overload takes no connection argument. With none set up, the call must answer false with
// one box; an exception leaving it would fail the test.
TEST(LoadFG, WithoutAConnectionReportsAndLeavesTheGridDrawing) {
    test::TestEnv env;
    ui::FlexGrid g;
    EXPECT_FALSE(LoadFG(QStringLiteral("SELECT 1"), g));
    ASSERT_EQ(env.notifier.boxes.size(), 1u);
    EXPECT_TRUE(env.notifier.boxes[0].prompt.contains(QStringLiteral("LoadFG\r\npvSQL:SELECT 1")));
    EXPECT_TRUE(g.Redraw());
}

class FGLoadRSTTest : public ::testing::Test {
protected:
    void SetUp() override {
        db_ = std::make_unique<test::TestDatabase>(test::DbKind::SQLite, env_.dir());
        cn_.open(db_->connString());
        cn_.execute(QStringLiteral("INSERT INTO xxCODE (CodeType, Code, Dscp, Remark, FileDate) VALUES "
                                   "('KPTYPE', 'A', '熱炒', 'RED', '2024-03-07 08:09:10'), "
                                   "('KPTYPE', 'B', '冷盤', NULL, NULL)"));
    }
    test::TestEnv env_;
    std::unique_ptr<test::TestDatabase> db_;
    db::Connection cn_;
};

TEST_F(FGLoadRSTTest, FieldNamesHeadTheRowsAndTypesGoToTheColumns) {
    ui::FlexGrid g;
    // Seven columns and a number format are set first, so the test can see the load shrink the
    // grid to the four fields and clear the old column format.
    g.setCols(7);
    g.setColFormat(1, QStringLiteral("#,##0"));
    db::Recordset rs = cn_.query(QStringLiteral("SELECT Code, Dscp, Remark, FileDate FROM xxCODE ORDER BY Code"));
    int count = -1;
    EXPECT_TRUE(FGLoadRST(g, rs, &count));
    // The heading is not counted: two records give 2, although the grid then has three rows.
    EXPECT_EQ(count, 2);
    EXPECT_EQ(g.Cols(), 4);
    EXPECT_EQ(rowOf(g, 0), (QStringList{"Code", "Dscp", "Remark", "FileDate"}));
    EXPECT_EQ(rowOf(g, 1), (QStringList{"A", "熱炒", "RED", "2024/03/07 08:09:10"}));  // no date formatting
    EXPECT_EQ(rowOf(g, 2), (QStringList{"B", "冷盤", "", ""}));
    EXPECT_EQ(g.ColDataType(3), db::adType::DBTimeStamp);
    EXPECT_EQ(g.ColFormat(1), QString());
    EXPECT_TRUE(rs.eof());  // left at its end
}

TEST_F(FGLoadRSTTest, LoadsFromTheCurrentRecordOn) {
    ui::FlexGrid g;
    db::Recordset rs = cn_.query(QStringLiteral("SELECT Code FROM xxCODE ORDER BY Code"));
    // Steps past "A". The loader does not go back to the first record, so just "B" is loaded and
    // counted.
    rs.moveNext();
    int count = 0;
    EXPECT_TRUE(FGLoadRST(g, rs, &count));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(g.TextMatrix(1, 0), QStringLiteral("B"));
}

TEST_F(FGLoadRSTTest, AClosedOrEmptyRecordsetChangesNothing) {
    ui::FlexGrid g;
    g.setFormatString(QStringLiteral("a|b|c"));
    g.AddItem(QStringLiteral("1\t2\t3"));
    db::Recordset closed;
    db::Recordset empty = cn_.query(QStringLiteral("SELECT Code FROM xxCODE WHERE 1 = 0"));
    // Both recordsets meet the same grid in turn, which works because a refused load leaves it as
    // it was. The 42 shows that the caller's count is not written either.
    for (db::Recordset* rs : {&closed, &empty}) {
        int count = 42;
        EXPECT_FALSE(FGLoadRST(g, *rs, &count));
        EXPECT_EQ(count, 42);
        EXPECT_EQ(g.Rows(), 2);
        EXPECT_EQ(g.Cols(), 3);
        EXPECT_TRUE(g.Redraw());
    }
    EXPECT_TRUE(env_.notifier.boxes.empty());
}

TEST(DispElaMsg, ShowsPumpsBeepsWaitsAndEmptiesTheBar) {
    struct Case {
        int beeps;
        int expected;
    };
    // A negative beep count acts like zero: -3 gives no beeps.
    for (const Case c : {Case{2, 2}, Case{0, 0}, Case{-3, 0}, Case{5, 5}}) {
        // A new environment per case starts the recorded beeps, sleeps and event calls from zero.
        test::TestEnv env;
        ui::StatusPanel ela;
        int floodDuringPump = -1;
        // The bar is full just while events are pumped and is back at 0 on return, so it has to be
        // sampled from inside the pump. The starting -1 would remain if the callback never ran.
        env.clock.onDoEvents = [&] { floodDuringPump = ela.FloodPercent(); };
        DispElaMsg(ela, QStringLiteral("檢查新點單資料.."), c.beeps);
        EXPECT_EQ(ela.Caption(), QStringLiteral("檢查新點單資料.."));
        EXPECT_EQ(floodDuringPump, 100);
        EXPECT_EQ(ela.FloodPercent(), 0);
        EXPECT_EQ(env.clock.doEventsCalls, 1);
        EXPECT_EQ(env.notifier.beeps, c.expected) << c.beeps;
        EXPECT_EQ(env.clock.sleeps, std::vector<qint64>{200});
    }
}

TEST(DispElaMsg, TwoBeepsWhenLeftOut) {
    test::TestEnv env;
    ui::StatusPanel ela;
    // A number is accepted as the message and shown as its text.
    DispElaMsg(ela, 12);
    EXPECT_EQ(ela.Caption(), QStringLiteral("12"));
    EXPECT_EQ(env.notifier.beeps, 2);
}

}  // namespace
}  // namespace kp
