// Which round of its order an order round is, on every database kind.

#include "foundation/orderaddno.h"
#include "foundation_db/dbglobals.h"

using namespace kp;

namespace {

// Every case runs once for each database kind the suite is instantiated with, so the round number
// has to come out the same on all of them.
class OrderAddNo : public test::GlobalDbTest {
protected:
    // A closed round is one with an OPDate; for an open round the column is left out of the
    // INSERT.
    void row(const QString& order, const QString& time, const QString& port, bool closed = false) {
        gCN->execute(closed ? QStringLiteral("INSERT INTO ORDERI (OrderPID, OrderTime, KPort, OPDate) VALUES (?, ?, ?, '2024-03-07')")
                            : QStringLiteral("INSERT INTO ORDERI (OrderPID, OrderTime, KPort) VALUES (?, ?, ?)"),
                     {order, time, port});
    }
};

// The two rows at 12:10 share number 1, so 12:30 is 2 and not 3. The first round gives an empty
// text, not "0", and so does 12:20, which has no row.
TEST_P(OrderAddNo, RoundsOfAllPortsCountInTimeOrder) {
    row("A1", "12:00:00", "K1");
    row("A1", "12:10:00", "K2");
    row("A1", "12:10:00", "K1");
    row("A1", "12:30:00", "K1");
    row("B2", "11:00:00", "K1");  // another order's round counts for nothing
    const struct {
        const char* time;
        const char* number;
    } cases[] = {{"12:00:00", ""}, {"12:10:00", "1"}, {"12:30:00", "2"}, {"12:20:00", ""}};
    for (const auto& c : cases) EXPECT_EQ(getOrderAddNo("A1", c.time), QString::fromLatin1(c.number)) << c.time;
    EXPECT_TRUE(errors().isEmpty());
}

TEST_P(OrderAddNo, ClosedRoundsDoNotCountAndTimeTextOrdersAcrossMidnight) {
    row("A1", "12:00:00", "K1", true);
    row("A1", "12:10:00", "K1");
    EXPECT_EQ(getOrderAddNo("A1", "12:10:00"), "") << "the first open round is the first";
    // Times compare as text: "00:10:00" sorts before "23:50:00", so the round after midnight
    // counts as the first.
    row("N1", "23:50:00", "K1");
    row("N1", "00:10:00", "K1");
    EXPECT_EQ(getOrderAddNo("N1", "00:10:00"), "");
    EXPECT_EQ(getOrderAddNo("N1", "23:50:00"), "1");
}

TEST_P(OrderAddNo, AnOrderIdIsAValueNeverSql) {
    row("A1", "12:00:00", "K1");
    row("A1", "12:10:00", "K1");
    // Spliced into the SQL, this id would match the rows of A1 and give "1".
    EXPECT_EQ(getOrderAddNo("A1' OR '1'='1", "12:10:00"), "");
    EXPECT_TRUE(errors().isEmpty());
}

TEST_P(OrderAddNo, AFailedQueryIsReportedAndGivesNoNumber) {
    gCN->execute(QStringLiteral("DROP TABLE ORDERI"));
    EXPECT_EQ(getOrderAddNo("A1", "12:00:00"), "");
    EXPECT_EQ(env.notifier.boxes.size(), 1u);
    EXPECT_TRUE(errors().contains(QStringLiteral("處理程序: (fdDO3_getOrderAddNo)")));
}

INSTANTIATE_TEST_SUITE_P(Kinds, OrderAddNo, ::testing::ValuesIn(test::allDbKinds()), test::dbKindName);

}  // namespace
