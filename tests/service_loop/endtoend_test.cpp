// The service end to end on both database kinds: an order round written by
// a terminal prints as a ticket on a folder printer and gets its KPMark,
// once, also when a round grows, a terminal's insert commits late or a
// terminal holds the database locked while a ticket prints.

#include "loopwindow.h"
#include "printinghook.h"

#include "platform/db/connection.h"
#include "platform/spool/processspooler.h"
#include "platform/text/cp950.h"
#include "platform/ui/flexgrid.h"

#include <QDir>
#include <QPushButton>
#include <gtest/gtest.h>
#include <functional>
#include <utility>

namespace kp::service {
namespace {

using test::DbKind;
using test::PrintingHook;

class EndToEndTest : public ::testing::TestWithParam<DbKind> {
protected:
    void SetUp() override { KP_REQUIRE_DB_KIND(GetParam()); }
};

QStringList jobsOn(const test::LoopWindow& t, const char* printer) {
    return QDir(t.printers->root() + u'/' + QLatin1String(printer))
        .entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
}

// A terminal's own connection to the POS database.
std::unique_ptr<db::Connection> terminal(const test::LoopWorld& world) {
    auto cn = std::make_unique<db::Connection>();
    cn->open(world.db->connString(), db::OpenOptions{});
    return cn;
}

TEST_P(EndToEndTest, OrderRoundsPrintOnTheFolderPrinterAndAreMarked) {
    test::LoopWindow t(GetParam());
    t.world.kitchenPort(QStringLiteral("K1"), QStringLiteral("EPSONTM"), QStringLiteral("K1"));
    t.world.header(QStringLiteral("A1"));
    const qint64 a1 = t.world.item(QStringLiteral("A1"), QStringLiteral("12:00:00"), QStringLiteral("K1"));
    t.world.item(QStringLiteral("A1"), QStringLiteral("12:00:00"), QStringLiteral("K1"), QStringLiteral("湯"));
    MainWindow& w = t.open(true);

    t.world.env.clock.advance(30000);  // the delayed start
    // Start prints the start-up test slip, then its first scan the ticket.
    const QStringList started = jobsOn(t, "K1");
    ASSERT_EQ(started.size(), 2);
    EXPECT_TRUE(started.at(0).contains(QStringLiteral("印表服務啟動測試")));
    EXPECT_EQ(t.world.markOf(a1), QStringLiteral("0001"));

    // A terminal writes the next round while the service runs.
    t.world.header(QStringLiteral("A2"));
    const qint64 a2 = t.world.item(QStringLiteral("A2"), QStringLiteral("12:10:00"), QStringLiteral("K1"));
    t.runTicks(4);
    EXPECT_EQ(jobsOn(t, "K1").size(), 3);
    EXPECT_EQ(t.world.markOf(a2), QStringLiteral("0002"));
    ASSERT_EQ(w.fg1->Rows(), 3);
    EXPECT_EQ(w.fg1->TextMatrix(2, 4), QStringLiteral("0002"));

    // A row added to the printed round A1 comes first in list order and has
    // no mark yet: the round prints again under its stored number, which its
    // rows keep, and no number is drawn.
    const qint64 early = t.world.item(QStringLiteral("A1"), QStringLiteral("12:00:00"), QStringLiteral("K1"),
                                      QStringLiteral("餃子"));
    t.world.exec(QStringLiteral("UPDATE ORDERI SET ListNo = 0 WHERE RNo = ?"), {early});
    t.runTicks(4);
    QStringList jobs = jobsOn(t, "K1");
    ASSERT_EQ(jobs.size(), 4);
    EXPECT_TRUE(jobs.last().contains(QStringLiteral("A1"))) << jobs.last().toStdString();
    EXPECT_TRUE(jobs.last().endsWith(QStringLiteral("0001.pdf"))) << jobs.last().toStdString();
    EXPECT_EQ(t.world.markOf(a1), QStringLiteral("0001"));
    EXPECT_EQ(t.world.markOf(early), QStringLiteral("0001"));
    EXPECT_EQ(t.world.value(QStringLiteral("SELECT NoNext FROM xxNO")), QStringLiteral("3"));

    PrintingHook hook(*t.printers);
    auto other = terminal(t.world);
    t.world.header(QStringLiteral("A3"));
    if (GetParam() == DbKind::PostgreSQL) {
        // Two terminals on one round: the first draws its row number, the
        // second inserts and commits; the first commits while the ticket of
        // the second's row prints. Its row was not on that ticket and is not
        // marked by it; a later poll prints it once.
        other->execute(QStringLiteral("BEGIN"));
        other->execute(QStringLiteral("INSERT INTO ORDERI (OrderPID, OrderTime, KPort, ItemName, ItemType, Qty, Amt, "
                                      "Price, TypeNo, ListNo, RefKPType, StoreID, ServType) "
                                      "VALUES (?, ?, ?, ?, 'IT', 1, 100, 100, 3, 1, 'HOT', '01', '1')"),
                       {QStringLiteral("A3"), QStringLiteral("12:20:00"), QStringLiteral("K1"), QStringLiteral("晚到")});
        const qint64 seen = t.world.item(QStringLiteral("A3"), QStringLiteral("12:20:00"), QStringLiteral("K1"));
        hook.whilePrinting = [&] { other->execute(QStringLiteral("COMMIT")); };
        t.runTicks(4);
        const qint64 late = t.world.value(QStringLiteral("SELECT RNo FROM ORDERI WHERE ItemName = '晚到'")).toLongLong();
        ASSERT_LT(late, seen);
        EXPECT_EQ(t.world.markOf(seen), QStringLiteral("0003"));
        EXPECT_EQ(t.world.markOf(late), QStringLiteral("<NULL>"));
        t.runTicks(4);
        EXPECT_EQ(t.world.markOf(late), QStringLiteral("0003"));
        t.runTicks(4);
        EXPECT_EQ(jobsOn(t, "K1").filter(QStringLiteral("A3")).size(), 2);  // the ticket and its one reprint
    } else {
        // A terminal holds the database locked for 20 s while the ticket
        // prints: the mark waits for the lock and is written once it ends.
        const qint64 a3 = t.world.item(QStringLiteral("A3"), QStringLiteral("12:20:00"), QStringLiteral("K1"));
        QDateTime lockedAt;
        bool locked = false;
        hook.whilePrinting = [&] {
            other->execute(QStringLiteral("BEGIN IMMEDIATE"));
            other->execute(QStringLiteral("UPDATE ORDERI SET Remark = '' WHERE RNo = ?"), {a1});
            lockedAt = t.world.env.clock.now();
            locked = true;
        };
        t.world.env.clock.onSleep = [&] {
            if (locked && lockedAt.msecsTo(t.world.env.clock.now()) >= 20000) {
                locked = false;
                other->execute(QStringLiteral("COMMIT"));
            }
        };
        t.runTicks(4);
        t.world.env.clock.onSleep = nullptr;
        EXPECT_FALSE(locked);
        EXPECT_EQ(t.world.markOf(a3), QStringLiteral("0003"));
        t.runTicks(8);
        EXPECT_EQ(jobsOn(t, "K1").filter(QStringLiteral("A3")).size(), 1);
    }
    EXPECT_EQ(t.world.errorLog(), QString());
}

QStringList rawJobsOn(const test::LoopWindow& t, const char* printer) {
    return QDir(t.printers->root() + u'/' + QLatin1String(printer))
        .entryList({QStringLiteral("*.prn")}, QDir::Files, QDir::Name);
}

QString jobText(const test::LoopWindow& t, const char* printer, const QString& file) {
    return text::fromAnsi(test::readBytes(t.printers->root() + u'/' + QLatin1String(printer) + u'/' + file));
}

// A port that prints strips: the ticket, then one numbered strip per item,
// KPMark and KSMark written; after Stop the reprint button prints the ticket
// and every strip again as supplements ("補" + the stored number), each
// strip with an activity-log row.
TEST_P(EndToEndTest, StripsFollowTheTicketAndReprintAsSupplements) {
    test::LoopWindow t(GetParam());
    t.ini(QStringLiteral("CanRePrint=Y\r\n"));
    t.world.kitchenPort(QStringLiteral("K1"), QStringLiteral("EPSONTM"), QStringLiteral("K1"), QStringLiteral("Y"),
                        QStringLiteral("Y"));
    t.world.header(QStringLiteral("A1"));
    const qint64 rice = t.world.item(QStringLiteral("A1"), QStringLiteral("12:00:00"), QStringLiteral("K1"));
    const qint64 soup = t.world.item(QStringLiteral("A1"), QStringLiteral("12:00:00"), QStringLiteral("K1"),
                                     QStringLiteral("湯"));
    MainWindow& w = t.open(true);
    t.world.env.clock.advance(30000);  // the delayed start: test slip, then the first scan

    const auto ksMark = [&t](qint64 rno) {
        return t.world.value(QStringLiteral("SELECT KSMark FROM ORDERI WHERE RNo = ?"), {rno});
    };
    QStringList jobs = jobsOn(t, "K1");
    ASSERT_EQ(jobs.size(), 4) << jobs.join(u'\n').toStdString();  // test slip, ticket, two strips
    EXPECT_TRUE(jobs.at(2).contains(QStringLiteral("0001.pdf"))) << jobs.at(2).toStdString();
    EXPECT_TRUE(jobs.at(3).contains(QStringLiteral("0002.pdf"))) << jobs.at(3).toStdString();
    EXPECT_EQ(t.world.markOf(rice), QStringLiteral("0001"));
    EXPECT_EQ(t.world.markOf(soup), QStringLiteral("0001"));
    EXPECT_EQ(ksMark(rice), QStringLiteral("0001"));
    EXPECT_EQ(ksMark(soup), QStringLiteral("0002"));

    w.cmdStop->click();
    w.fg1->setRow(1);
    w.cmdPrintRow->click();
    jobs = jobsOn(t, "K1");
    ASSERT_EQ(jobs.size(), 7) << jobs.join(u'\n').toStdString();
    EXPECT_TRUE(jobs.at(5).contains(QStringLiteral("補0001"))) << jobs.at(5).toStdString();
    EXPECT_TRUE(jobs.at(6).contains(QStringLiteral("補0002"))) << jobs.at(6).toStdString();
    EXPECT_EQ(ksMark(rice), QStringLiteral("0001"));  // a supplement keeps the number
    EXPECT_EQ(t.world.value(QStringLiteral("SELECT count(*) FROM xxAPLOG WHERE ActionID = ?"), {QStringLiteral("補印菜條")}),
              QStringLiteral("2"));
    EXPECT_EQ(t.world.errorLog(), QString());
}

// A label port: its ticket on the remark printer, then one label per item
// on its label printer under the ticket's number; each item keeps its label
// number, and the reprint prints the labels again as supplements.
TEST_P(EndToEndTest, LabelRoundsPrintTicketAndLabelsAndReprintAsSupplements) {
    test::LoopWindow t(GetParam());
    t.ini(QStringLiteral("CanRePrint=Y\r\n"));
    test::writeBytes(t.printers->root() + QStringLiteral("/L1/profile"), "kind=label\nwidth=2835\nheight=1701\n");
    t.world.kitchenPort(QStringLiteral("L1"), QStringLiteral("WINP35"), QStringLiteral("L1"), QStringLiteral("Y"),
                        QStringLiteral("N"), QStringLiteral("K1"));
    t.world.header(QStringLiteral("A1"));
    const qint64 rice = t.world.item(QStringLiteral("A1"), QStringLiteral("12:00:00"), QStringLiteral("L1"));
    const qint64 soup = t.world.item(QStringLiteral("A1"), QStringLiteral("12:00:00"), QStringLiteral("L1"),
                                     QStringLiteral("湯"));
    MainWindow& w = t.open(true);
    t.world.env.clock.advance(30000);  // the delayed start and its first scan

    const auto labelJobs = [&t] {
        return QDir(t.printers->root() + QStringLiteral("/L1")).entryList({QStringLiteral("*標籤*.pdf")}, QDir::Files);
    };
    const auto ksMark = [&t](qint64 rno) {
        return t.world.value(QStringLiteral("SELECT KSMark FROM ORDERI WHERE RNo = ?"), {rno});
    };
    ASSERT_FALSE(jobsOn(t, "K1").isEmpty());
    EXPECT_EQ(labelJobs().size(), 1);
    EXPECT_EQ(t.world.markOf(rice), QStringLiteral("0001"));
    EXPECT_EQ(t.world.markOf(soup), QStringLiteral("0001"));
    EXPECT_EQ(ksMark(rice), QStringLiteral("0001"));
    EXPECT_EQ(ksMark(soup), QStringLiteral("0002"));

    w.cmdStop->click();
    w.fg1->setRow(1);
    w.cmdPrintRow->click();
    EXPECT_EQ(labelJobs().size(), 2);
    EXPECT_EQ(t.world.markOf(rice), QStringLiteral("0001"));
    EXPECT_EQ(ksMark(soup), QStringLiteral("0002"));  // a supplement keeps the number
    EXPECT_EQ(t.world.value(QStringLiteral("SELECT count(*) FROM xxAPLOG WHERE ActionID = ?"), {QStringLiteral("補印菜條")}),
              QStringLiteral("2"));
    EXPECT_EQ(t.world.errorLog(), QString());
}

// A "PRINTESC" port, and an "EPSON2C" port while KPPrintESC is "Y": both
// print raw ESC/POS jobs through the real window and are marked; the second
// copy finds the mark and prints as a reprint of it.
TEST_P(EndToEndTest, EscPosRoundsPrintAsRawJobsAndAreMarked) {
    test::LoopWindow t(GetParam());
    t.world.param(QStringLiteral("KPPrintESC"), QStringLiteral("Y"));
    t.world.kitchenPort(QStringLiteral("K1"), QStringLiteral("PRINTESC"), QStringLiteral("K1"), QStringLiteral("Y"),
                        QStringLiteral("Y"));
    t.world.kitchenPort(QStringLiteral("K2"), QStringLiteral("EPSON2C"), QStringLiteral("K2"));
    t.world.header(QStringLiteral("A1"));
    const qint64 esc = t.world.item(QStringLiteral("A1"), QStringLiteral("12:00:00"), QStringLiteral("K1"));
    const qint64 twice = t.world.item(QStringLiteral("A1"), QStringLiteral("12:00:00"), QStringLiteral("K2"),
                                      QStringLiteral("湯"));
    t.open(true);
    t.world.env.clock.advance(30000);  // the delayed start and its first scan
    t.runTicks(4);

    const QStringList k1 = rawJobsOn(t, "K1");
    ASSERT_EQ(k1.size(), 2);  // the ticket and its one strip
    EXPECT_TRUE(jobText(t, "K1", k1.at(0)).contains(QStringLiteral(" <<HOT出菜單-0001>>\n")));
    EXPECT_TRUE(jobText(t, "K1", k1.at(1)).contains(QStringLiteral(" 出菜單號:HOT出菜單-0001\n")));
    EXPECT_EQ(t.world.markOf(esc), QStringLiteral("0001"));

    const QStringList k2 = rawJobsOn(t, "K2");
    ASSERT_EQ(k2.size(), 2);  // two copies, no strips
    EXPECT_TRUE(jobText(t, "K2", k2.at(0)).contains(QStringLiteral(" <<HOT出菜單-0001>>\n")));
    EXPECT_TRUE(jobText(t, "K2", k2.at(1)).contains(QStringLiteral(" <<HOT補印單-0001>>\n")));
    EXPECT_EQ(t.world.markOf(twice), QStringLiteral("0001"));
    EXPECT_EQ(t.world.errorLog(), QString());
}

// A "PLIST58" port prints its 58 mm ticket on its own printer whatever its
// switches say, with no strips, and the round is marked with its number.
TEST_P(EndToEndTest, List58RoundsPrintTheirTicketAndAreMarked) {
    test::LoopWindow t(GetParam());
    t.world.kitchenPort(QStringLiteral("K1"), QStringLiteral("PLIST58"), QStringLiteral("K1"), QStringLiteral("N"),
                        QStringLiteral("Y"));
    t.world.header(QStringLiteral("A1"));
    const qint64 first = t.world.item(QStringLiteral("A1"), QStringLiteral("12:00:00"), QStringLiteral("K1"));
    const qint64 second = t.world.item(QStringLiteral("A1"), QStringLiteral("12:00:00"), QStringLiteral("K1"),
                                       QStringLiteral("湯"));
    t.open(true);
    t.world.env.clock.advance(30000);  // the delayed start and its first scan
    t.runTicks(4);

    const QStringList jobs = jobsOn(t, "K1");
    ASSERT_EQ(jobs.size(), 1);  // the ticket, no strips (and no start-up slip for this type)
    EXPECT_TRUE(jobs.at(0).contains(QStringLiteral("[桌次_A1] 總單號_0001.pdf"))) << jobs.at(0).toStdString();
    EXPECT_EQ(t.world.markOf(first), QStringLiteral("0001"));
    EXPECT_EQ(t.world.markOf(second), QStringLiteral("0001"));
    EXPECT_EQ(t.world.value(QStringLiteral("SELECT NoCode FROM xxNO")), QStringLiteral("K1"));
    EXPECT_FALSE(t.world.textLog().contains(QStringLiteral("保留待印")));
    EXPECT_EQ(t.world.errorLog(), QString());
}

// A "PLISTITEM" port lists every row of its round, a held "^" row too, on
// its own printer; the round is marked with the item-list number and the
// operation log says it printed.
TEST_P(EndToEndTest, ItemListRoundsPrintEveryRowAndAreMarked) {
    test::LoopWindow t(GetParam());
    t.world.kitchenPort(QStringLiteral("K1"), QStringLiteral("PLISTITEM"), QStringLiteral("K1"), QStringLiteral("Y"),
                        QStringLiteral("N"));
    t.world.header(QStringLiteral("A1"));
    const qint64 first = t.world.item(QStringLiteral("A1"), QStringLiteral("12:00:00"), QStringLiteral("K1"));
    const qint64 held = t.world.item(QStringLiteral("A1"), QStringLiteral("12:00:00"), QStringLiteral("K1"),
                                     QStringLiteral("^湯"));
    t.open(true);
    t.world.env.clock.advance(30000);  // the delayed start and its first scan
    t.runTicks(4);

    const QStringList jobs = jobsOn(t, "K1");
    ASSERT_EQ(jobs.size(), 1);  // no start-up slip: the port is no ticket printer's
    EXPECT_EQ(jobs.at(0), QStringLiteral("000001_K1出菜單-0001 ->A1.pdf"));
    EXPECT_EQ(t.world.markOf(first), QStringLiteral("0001"));
    EXPECT_EQ(t.world.markOf(held), QStringLiteral("0001"));
    EXPECT_EQ(t.world.value(QStringLiteral("SELECT NoCode FROM xxNO")), QStringLiteral("I1"));
    EXPECT_TRUE(t.logGrid().contains(QStringLiteral("K1列印OK:A1-12:00:00"))) << t.logGrid().toStdString();
    EXPECT_EQ(t.world.errorLog(), QString());
}

// Keys written with trailing blanks (as a POS on SQL Server may leave them)
// and a round without an order time: each round prints once and all its
// rows get the mark.
TEST_P(EndToEndTest, RoundKeysWithTrailingBlanksOrANullTimePrintOnce) {
    test::LoopWindow t(GetParam());
    t.world.kitchenPort(QStringLiteral("K1"), QStringLiteral("EPSONTM"), QStringLiteral("K1"));
    t.world.header(QStringLiteral("A1"));
    t.world.header(QStringLiteral("A2"));
    const qint64 blank = t.world.item(QStringLiteral("A1 "), QStringLiteral("12:00 "), QStringLiteral("K1 "));
    const qint64 plain = t.world.item(QStringLiteral("A1"), QStringLiteral("12:00"), QStringLiteral("K1"),
                                      QStringLiteral("湯"));
    const qint64 untimed = t.world.item(QStringLiteral("A2"), QStringLiteral("x"), QStringLiteral("K1"));
    t.world.exec(QStringLiteral("UPDATE ORDERI SET OrderTime = NULL WHERE RNo = ?"), {untimed});
    MainWindow& w = t.open(true);
    t.start();
    t.runTicks(8);

    EXPECT_EQ(w.fg1->Rows(), 3);  // one queue row per round
    EXPECT_EQ(jobsOn(t, "K1").filter(QStringLiteral("A1")).size(), 1);
    EXPECT_EQ(jobsOn(t, "K1").filter(QStringLiteral("A2")).size(), 1);
    EXPECT_EQ(t.world.markOf(blank), QStringLiteral("0001"));
    EXPECT_EQ(t.world.markOf(plain), QStringLiteral("0001"));
    EXPECT_EQ(t.world.markOf(untimed), QStringLiteral("0002"));
    EXPECT_EQ(t.world.errorLog(), QString());
}

// Rounds that failed ("9999") on a port that prints a second copy and on a
// list port print again from the reprint button after a Stop: the copy
// follows on the first port, the list port's ticket keeps its list order.
TEST_P(EndToEndTest, FailedRoundsOfEveryTicketTypeReprintFromTheButton) {
    test::LoopWindow t(GetParam());
    t.ini(QStringLiteral("CanRePrint=Y\r\n"));
    t.world.kitchenPort(QStringLiteral("K1"), QStringLiteral("EPSON2C"), QStringLiteral("K1"));
    t.world.kitchenPort(QStringLiteral("K2"), QStringLiteral("PLIST"), QStringLiteral("K2"));
    t.world.header(QStringLiteral("A1"));
    const qint64 copied = t.world.item(QStringLiteral("A1"), QStringLiteral("12:00:00"), QStringLiteral("K1"),
                                       QStringLiteral("炒飯"), QStringLiteral("9999"));
    const qint64 listed = t.world.item(QStringLiteral("A1"), QStringLiteral("12:00:00"), QStringLiteral("K2"),
                                       QStringLiteral("湯"), QStringLiteral("9999"));
    MainWindow& w = t.open(true);
    t.start();
    w.cmdStop->click();
    ASSERT_FALSE(w.cmdPrintRow->isHidden());
    EXPECT_TRUE(jobsOn(t, "K1").filter(QStringLiteral("A1")).isEmpty());  // a failed round is not dispatched again

    for (const int row : {1, 2}) {
        w.fg1->setRow(row);
        w.cmdPrintRow->click();
    }
    const QStringList first = jobsOn(t, "K1").filter(QStringLiteral("A1"));
    ASSERT_EQ(first.size(), 2);  // the ticket and its copy
    EXPECT_TRUE(first.at(0).endsWith(QStringLiteral("總單號_9999.pdf"))) << first.at(0).toStdString();
    EXPECT_EQ(jobsOn(t, "K2").filter(QStringLiteral("A1")).size(), 1);
    EXPECT_EQ(w.fg1->TextMatrix(1, 4), QStringLiteral("9999"));
    EXPECT_EQ(t.world.markOf(copied), QStringLiteral("9999"));
    EXPECT_EQ(t.world.markOf(listed), QStringLiteral("9999"));
    EXPECT_EQ(t.logGrid().count(QStringLiteral("列印OK:A1-12:00:00")), 2) << t.logGrid().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Kinds, EndToEndTest, ::testing::ValuesIn(test::allDbKinds()), test::dbKindName);

}  // namespace
}  // namespace kp::service
