// The mark bound on both database kinds: a ticket marks only the rows it
// read (and the rows no ticket prints), so a row that arrives while the
// ticket prints is held back, queued by the next poll and printed on a
// reprint of the round. Every row ends up on a ticket; no row is marked
// before it was printed.

#include "loopworld.h"

#include "foundation/dbconnect.h"
#include "platform/ui/gridmodel.h"
#include "render/kportrenderer.h"
#include "service/dispatcher.h"
#include "service/queuepoll.h"

#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <set>

namespace kp::service {
namespace {

using test::DbKind;

// Reads the round's printable rows as the ticket does, remembers them as
// printed, and numbers the ticket: a new number for an unmarked round, the
// stored number for a marked one. `whilePrinting` runs after the read.
class SimulatedTicket final : public test::ScriptedTicket {
public:
    bool PrintKPort(const QString& pid, const QString& time, const QString& port, const QString&, const QString&,
                    const QString&, bool, const std::optional<QString>&) override {
        db::Recordset rs = requireCN().query(QStringLiteral("SELECT RNo, KPMark FROM ORDERI"
                                                            " WHERE OrderPID = ? AND OPDate Is Null AND OrderTime = ?"
                                                            "   AND KPort = ? AND Left(ItemName, 1) <> '^'"
                                                            " ORDER BY RNo"),
                                             {pid, time, port});
        if (rs.eof()) return true;
        const QString stored = rs.field(1).text();
        slip = stored.isEmpty() ? ++series_ : stored.toLongLong();
        std::vector<qint64> read;
        for (; !rs.eof(); rs.moveNext()) {
            read.push_back(rs.field(0).value().toLongLong());
            printed[read.back()] << slip;
        }
        rows = render::RowsRead::of(read);
        ++tickets;
        if (whilePrinting) std::exchange(whilePrinting, nullptr)();
        return true;
    }
    std::map<qint64, QList<qint64>> printed;  // row -> tickets it appeared on
    std::function<void()> whilePrinting;
    int tickets = 0;

private:
    qint64 series_ = 0;
};

class MarkBoundTest : public ::testing::TestWithParam<DbKind> {
protected:
    void SetUp() override {
        KP_REQUIRE_DB_KIND(GetParam());
        world = std::make_unique<test::LoopWorld>(GetParam());
        test::setUpQueueGrid(grid);
        poll = std::make_unique<QueuePoll>(requireCN());
        dispatcher = std::make_unique<Dispatcher>(
            requireCN(), Renderers{&ticket, {}, nullptr}, [](const QString&) { return false; },
            [this](const QString& t, const QString& m) { log << t + u'|' + m; }, world->env.clock);
    }
    void TearDown() override {
        dispatcher.reset();
        poll.reset();
        world.reset();
    }
    // One cycle of the tick: poll, then dispatch.
    void cycle() {
        ASSERT_TRUE(poll->AddFG1(queue));
        dispatcher->ScanKPortOrder(queue, ports, {});
    }
    qint64 row(const QString& name) {
        return world->item(QStringLiteral("A1"), QStringLiteral("12:00:00"), QStringLiteral("K1"), name);
    }

    std::unique_ptr<test::LoopWorld> world;
    ui::GridModel grid;
    OrderQueue queue{grid};
    SimulatedTicket ticket;
    std::unique_ptr<QueuePoll> poll;
    std::unique_ptr<Dispatcher> dispatcher;
    std::vector<KitchenPort> ports{{"K1", "EPSONTM", "P1", "Y", "N", ""}};
    QStringList log;
};

TEST_P(MarkBoundTest, RowArrivingDuringThePrintIsHeldBackAndReprintedWithTheRound) {
    const qint64 rice = row(QStringLiteral("炒飯"));
    const qint64 note = row(QStringLiteral("^少辣"));
    const qint64 nameless = world->item(QStringLiteral("A1"), QStringLiteral("12:00:00"), QStringLiteral("K1"), QString());
    const qint64 soup = row(QStringLiteral("湯"));
    qint64 added = 0;
    ticket.whilePrinting = [&] { added = row(QStringLiteral("加點")); };

    cycle();
    EXPECT_EQ(ticket.tickets, 1);
    for (qint64 r : {rice, note, nameless, soup}) EXPECT_EQ(world->markOf(r), QStringLiteral("0001")) << r;
    EXPECT_EQ(world->markOf(added), QStringLiteral("<NULL>"));  // held back: not on the ticket

    cycle();
    EXPECT_EQ(ticket.tickets, 2);
    EXPECT_EQ(queue.lastRow(), 2);
    EXPECT_EQ(queue.result(2), QStringLiteral("0001"));  // a reprint of the round under its number
    EXPECT_EQ(world->markOf(added), QStringLiteral("0001"));
    EXPECT_EQ(ticket.printed[added], QList<qint64>{1});
    EXPECT_EQ(ticket.printed[rice], (QList<qint64>{1, 1}));

    cycle();
    EXPECT_EQ(ticket.tickets, 2);  // nothing printed twice beyond the reprint
    EXPECT_TRUE(log.isEmpty()) << log.join(u'\n').toStdString();
}

TEST_P(MarkBoundTest, EveryRowOnSomeTicketAndNoneMarkedUnprinted) {
    // Several rounds, each growing while its ticket prints, for a few cycles.
    int grown = 0;
    std::function<void()> grow = [&] {
        if (++grown > 3) return;
        world->item(QStringLiteral("A1"), QStringLiteral("12:00:00"), QStringLiteral("K1"), QStringLiteral("加點"));
        world->item(QStringLiteral("A2"), QStringLiteral("12:05:00"), QStringLiteral("K1"), QStringLiteral("茶"));
        ticket.whilePrinting = grow;
    };
    row(QStringLiteral("炒飯"));
    world->item(QStringLiteral("A2"), QStringLiteral("12:05:00"), QStringLiteral("K1"), QStringLiteral("麵"));
    ticket.whilePrinting = grow;
    for (int i = 0; i < 6; ++i) {
        cycle();
        db::Recordset marked = requireCN().query(
            QStringLiteral("SELECT RNo FROM ORDERI WHERE KPMark Is Not Null AND KPMark <> ''"));
        for (; !marked.eof(); marked.moveNext())
            EXPECT_FALSE(ticket.printed[marked.field(0).value().toLongLong()].isEmpty())
                << "row " << marked.field(0).text().toStdString() << " marked before it was printed";
    }

    db::Recordset rs = requireCN().query(QStringLiteral("SELECT RNo, KPMark FROM ORDERI ORDER BY RNo"));
    int rows = 0;
    for (; !rs.eof(); rs.moveNext(), ++rows) {
        const qint64 rno = rs.field(0).value().toLongLong();
        EXPECT_FALSE(ticket.printed[rno].isEmpty()) << "row " << rno << " never printed";
        EXPECT_FALSE(rs.field(1).text().isEmpty()) << "row " << rno << " never marked";
    }
    EXPECT_EQ(rows, 2 + 2 * 3);
}

TEST_P(MarkBoundTest, RefusedMarkIsWrittenBeforeTheNextRoundPrints) {
    const qint64 first = row(QStringLiteral("炒飯"));
    const qint64 second =
        world->item(QStringLiteral("A2"), QStringLiteral("12:05:00"), QStringLiteral("K1"), QStringLiteral("麵"));
    ASSERT_TRUE(poll->AddFG1(queue));
    // The database refuses every write while the first ticket prints.
    ticket.whilePrinting = [&] { world->exec(QStringLiteral("ALTER TABLE ORDERI RENAME TO ORDERI_OFF")); };

    dispatcher->ScanKPortOrder(queue, ports, {});
    EXPECT_EQ(ticket.tickets, 1);
    EXPECT_EQ(queue.result(1), QStringLiteral("0001"));  // the queue row keeps its number
    EXPECT_EQ(queue.result(2), QString());               // nothing more prints unmarked
    EXPECT_TRUE(world->errorLog().contains(QStringLiteral("處理程序: (ScanKPortOrder)")));

    dispatcher->ScanKPortOrder(queue, ports, {});  // still refused
    EXPECT_EQ(ticket.tickets, 1);

    world->exec(QStringLiteral("ALTER TABLE ORDERI_OFF RENAME TO ORDERI"));
    dispatcher->ScanKPortOrder(queue, ports, {});
    EXPECT_EQ(world->markOf(first), QStringLiteral("0001"));
    EXPECT_EQ(world->markOf(second), QStringLiteral("0002"));
    EXPECT_EQ(ticket.printed[first], QList<qint64>{1});  // printed once, never under a new number
    EXPECT_EQ(ticket.tickets, 2);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MarkBoundTest, ::testing::ValuesIn(test::allDbKinds()), test::dbKindName);

}  // namespace
}  // namespace kp::service
