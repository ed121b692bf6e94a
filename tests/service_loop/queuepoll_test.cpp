// The queue poll on both database kinds: what the first poll queues, the
// window above the high-water mark, late commits, and polls that fail.

#include "loopworld.h"

#include "foundation/dbconnect.h"
#include "platform/ui/gridmodel.h"
#include "service/queuepoll.h"

#include <gtest/gtest.h>

namespace kp::service {
namespace {

using test::DbKind;

// One world, grid and poll per test. The poll is kept between calls because its high-water mark
// and the rows it has taken decide what the next call queues.
class QueuePollTest : public ::testing::TestWithParam<DbKind> {
protected:
    void SetUp() override {
        KP_REQUIRE_DB_KIND(GetParam());
        world = std::make_unique<test::LoopWorld>(GetParam());
        test::setUpQueueGrid(grid);
    }
    void TearDown() override { world.reset(); }

    QueuePoll& poll() {
        // Made on first use, because requireCN() needs the database that SetUp opens.
        if (!poll_) poll_ = std::make_unique<QueuePoll>(requireCN());
        return *poll_;
    }
    bool addFG1() { return poll().AddFG1(queue); }
    // The queue rows as "n time order port result".
    QStringList rows() const {
        // Starts at 1 to skip the heading row. Empty cells still get their separator, so a row
        // without a result ends in one space and a row without port and result in two.
        QStringList out;
        for (int r = 1; r < grid.rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < 5; ++c) cells << grid.text(r, c);
            out << cells.join(u' ');
        }
        return out;
    }
    // The order time is the same throughout, so groups here differ only by order, port and mark.
    qint64 item(const QString& pid, const QString& port, const QVariant& mark = {}, qint64 rno = 0) {
        return world->item(pid, QStringLiteral("12:00:00"), port, QStringLiteral("炒飯"), mark, rno);
    }
    // A free number below the last one: its row is "committed late".
    qint64 gap() {
        // Uses up a number by inserting a row and deleting it. The tests need the next insert to
        // take a higher number, so that this one stays free for the late row.
        const qint64 rno = item(QStringLiteral("GAP"), QStringLiteral("K1"));
        world->exec(QStringLiteral("DELETE FROM ORDERI WHERE RNo = ?"), {rno});
        return rno;
    }

    std::unique_ptr<test::LoopWorld> world;
    ui::GridModel grid;
    OrderQueue queue{grid};
    std::unique_ptr<QueuePoll> poll_;
};

// Six open rows give five groups: the two unmarked A1/K1 rows merge, while A1/K2 splits into a
// marked and a pending group. Groups follow their lowest row, so the pending A1/K2 comes fourth.
TEST_P(QueuePollTest, FirstPollQueuesEveryOpenGroupWithItsStoredMark) {
    item(QStringLiteral("A0"), QStringLiteral("K1"));
    world->closeOrder(QStringLiteral("A0"));
    const qint64 first = item(QStringLiteral("A1"), QStringLiteral("K1"));
    item(QStringLiteral("A1"), QStringLiteral("K1"), QStringLiteral(""));  // "" and NULL: one group
    item(QStringLiteral("A1"), QStringLiteral("K2"), QStringLiteral("0012"));
    item(QStringLiteral("A2"), QStringLiteral("K1"), QStringLiteral("9999"));
    item(QStringLiteral("A1"), QStringLiteral("K2"));  // one round, one marked and one pending row
    const qint64 last = item(QStringLiteral("A3"), QString());

    EXPECT_TRUE(addFG1());
    EXPECT_EQ(rows(), (QStringList{"1 12:00:00 A1 K1 ", "2 12:00:00 A1 K2 0012", "3 12:00:00 A2 K1 9999",
                                   "4 12:00:00 A1 K2 ", "5 12:00:00 A3  "}));
    EXPECT_EQ(poll().highWaterMark(), last);
    // Shows that the closed A0 row really took a lower number, so its absence from the queue means
    // it was left out.
    EXPECT_GT(first, 1);

    // Nothing new: nothing queued, also not the pending groups again.
    EXPECT_TRUE(addFG1());
    EXPECT_EQ(grid.rows(), 6);
}

TEST_P(QueuePollTest, WithoutOpenRowsOnlyLaterRowsAreQueued) {
    item(QStringLiteral("A0"), QStringLiteral("K1"));
    const qint64 closed = item(QStringLiteral("A0"), QStringLiteral("K1"));
    world->closeOrder(QStringLiteral("A0"));
    EXPECT_TRUE(addFG1());
    EXPECT_EQ(grid.rows(), 1);
    // With nothing open the mark still moves to the highest number in the table, here that of a
    // closed row.
    EXPECT_EQ(poll().highWaterMark(), closed);

    item(QStringLiteral("A1"), QStringLiteral("K1"));
    const qint64 shut = item(QStringLiteral("A9"), QStringLiteral("K1"));
    world->closeOrder(QStringLiteral("A9"));  // closed before the poll saw it
    EXPECT_TRUE(addFG1());
    EXPECT_EQ(rows(), QStringList{"1 12:00:00 A1 K1 "});
    // The mark follows the highest row seen, not the highest row queued, so the closed A9 row
    // moves it too.
    EXPECT_EQ(poll().highWaterMark(), shut);
}

TEST_P(QueuePollTest, EmptyTableKeepsLookingFromTheLowestOpenRow) {
    EXPECT_TRUE(addFG1());
    // An empty table is a successful poll with mark 0, and the row inserted next lies above that.
    EXPECT_EQ(poll().highWaterMark(), 0);
    item(QStringLiteral("A1"), QStringLiteral("K1"));
    EXPECT_TRUE(addFG1());
    EXPECT_EQ(rows(), QStringList{"1 12:00:00 A1 K1 "});
}

// Rows are grouped within one poll only. The second row has the same keys as the first but gets a
// queue row of its own instead of joining the one already there.
TEST_P(QueuePollTest, RoundGrowingBetweenPollsGivesASecondGroup) {
    item(QStringLiteral("A1"), QStringLiteral("K1"));
    addFG1();
    item(QStringLiteral("A1"), QStringLiteral("K1"));
    addFG1();
    EXPECT_EQ(rows(), (QStringList{"1 12:00:00 A1 K1 ", "2 12:00:00 A1 K1 "}));
}

// Numbered from 1, the rows would be A1 = 1, the gap = 2 and A2 = 3, which leaves the mark at 3.
// Row 2 then appears below the mark, where a poll that looked only above it would miss it.
TEST_P(QueuePollTest, LateCommittedRowIsCaughtUpOnce) {
    item(QStringLiteral("A1"), QStringLiteral("K1"));
    const qint64 late = gap();
    item(QStringLiteral("A2"), QStringLiteral("K1"));
    EXPECT_TRUE(addFG1());
    ASSERT_EQ(grid.rows(), 3);

    // The row under the lower number becomes visible only now.
    item(QStringLiteral("A3"), QStringLiteral("K2"), {}, late);
    const qint64 newer = item(QStringLiteral("A4"), QStringLiteral("K1"));
    EXPECT_TRUE(addFG1());
    // The late row comes first because its number is lower, though both were taken by the same
    // poll.
    EXPECT_EQ(rows().mid(2), (QStringList{"3 12:00:00 A3 K2 ", "4 12:00:00 A4 K1 "}));
    EXPECT_EQ(poll().highWaterMark(), newer);

    // Taken rows are not queued again, whether pending, without a port or
    // of a port the dispatcher leaves alone.
    EXPECT_TRUE(addFG1());
    EXPECT_EQ(grid.rows(), 5);
}

// The first poll queues marked rows as well, but a row found late below the mark is queued only
// while it is still unmarked. This one arrives with 0004, so the grid stays at the heading and two
// rows.
TEST_P(QueuePollTest, LateRowOfAMarkedRoundIsNotCaughtUpWhenMarkedMeanwhile) {
    item(QStringLiteral("A1"), QStringLiteral("K1"));
    const qint64 late = gap();
    item(QStringLiteral("A2"), QStringLiteral("K1"));
    addFG1();
    item(QStringLiteral("A3"), QStringLiteral("K1"), QStringLiteral("0004"), late);
    addFG1();
    EXPECT_EQ(grid.rows(), 3);
}

TEST_P(QueuePollTest, FailedPollChangesNeitherQueueNorMark) {
    item(QStringLiteral("A1"), QStringLiteral("K1"));
    ASSERT_TRUE(addFG1());
    const qint64 mark = poll().highWaterMark();
    item(QStringLiteral("A2"), QStringLiteral("K1"));

    // The grouping statement fails after the highest RNo was read.
    world->exec(QStringLiteral("ALTER TABLE ORDERI RENAME COLUMN KPMark TO KPMarkX"));
    EXPECT_FALSE(addFG1());
    EXPECT_EQ(grid.rows(), 2);
    // Had the mark moved before the grouping failed, A2 would lie below it without ever having
    // been queued.
    EXPECT_EQ(poll().highWaterMark(), mark);
    ASSERT_EQ(world->env.notifier.boxes.size(), 1u);
    EXPECT_TRUE(world->errorLog().contains(QStringLiteral("處理程序: (fmGaldrum_AddFG1)")));

    world->exec(QStringLiteral("ALTER TABLE ORDERI RENAME COLUMN KPMarkX TO KPMark"));
    // The same poll object recovers by itself once the column is back, and A2 takes queue number 2
    // as if nothing had failed.
    EXPECT_TRUE(addFG1());
    EXPECT_EQ(rows(), (QStringList{"1 12:00:00 A1 K1 ", "2 12:00:00 A2 K1 "}));
}

// Needs no database, since groupRows works on rows in memory.
TEST(GroupRows, OneGroupPerKeysInOrderOfTheLowestRow) {
    auto row = [](qint64 rno, const char* pid, const char* port, const char* mark) {
        return QueuePoll::Row{rno, {QStringLiteral("12:00:00"), pid, port, mark}};
    };
    // Row 6 joins the group row 3 opened, although rows 4 and 5 lie between them. Row 5 differs
    // only by its mark and stands alone, so the groups begin at rows 3, 4, 5 and 7.
    const auto groups = groupRows({row(3, "A1", "K1", ""), row(4, "A2", "K1", ""), row(5, "A1", "K1", "0001"),
                                   row(6, "A1", "K1", ""), row(7, "A1", "K2", "")});
    QStringList keys;
    for (const QueueGroup& g : groups) keys << g.OrderPID + u'/' + g.KPort + u'/' + g.KPMark;
    EXPECT_EQ(keys, (QStringList{"A1/K1/", "A2/K1/", "A1/K1/0001", "A1/K2/"}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, QueuePollTest, ::testing::ValuesIn(test::allDbKinds()), test::dbKindName);

}  // namespace
}  // namespace kp::service
