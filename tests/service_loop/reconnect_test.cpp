// A PostgreSQL server that drops the service's connection and refuses new
// ones for a while: the service opens it again by itself and prints what
// waited, once.

#include "loopwindow.h"
#include "printinghook.h"

#include "foundation/globals.h"
#include "platform/db/connection.h"
#include "platform/db/support/outage.h"
#include "platform/ui/flexgrid.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace kp::service {
namespace {

using test::DatabaseOutage;
using test::DbKind;
using test::LoopWindow;
using test::PrintingHook;

qint64 insertRound(db::Connection& cn, const QString& orderPID) {
    cn.execute(QStringLiteral("INSERT INTO ORDERI (OrderPID, OrderTime, KPort, ItemName, Qty, ListNo) "
                              "VALUES (?, '12:00:00', 'K1', '炒飯', 1, 1)"),
               {orderPID});
    return cn.query(QStringLiteral("SELECT Max(RNo) FROM ORDERI")).field(0).value().toLongLong();
}

TEST(Reconnect, RoundsThatWaitedForTheDatabasePrintOnceWithOneErrorRecord) {
    KP_REQUIRE_DB_KIND(DbKind::PostgreSQL);
    LoopWindow t(DbKind::PostgreSQL);
    t.world.kitchenPort(QStringLiteral("K1"), QStringLiteral("EPSONTM"), QStringLiteral("K1"));
    // A second client of the POS database: the terminals go on writing.
    db::Connection terminal;
    terminal.open(t.world.db->connString());
    t.tm.decide = [n = 0](const render::RecordingKPortRenderer::Call&) mutable {
        return render::RecordingKPortRenderer::Answer{true, ++n, {}};
    };
    const qint64 before = insertRound(terminal, QStringLiteral("A1"));
    MainWindow& w = t.open();
    t.start();
    ASSERT_EQ(t.tm.calls.size(), 1U);

    DatabaseOutage outage(t.world.db->connString());
    outage.begin(t.world.value(QStringLiteral("SELECT pg_backend_pid()")).toLongLong());
    const qint64 during = insertRound(terminal, QStringLiteral("A2"));
    t.runTicks(16);  // four polls without a database
    EXPECT_EQ(t.tm.calls.size(), 1U);
    EXPECT_TRUE(gCN->lost());

    outage.end();
    t.runTicks(8);
    ASSERT_EQ(t.tm.calls.size(), 2U);
    EXPECT_EQ(t.tm.calls[1].pvOrderPID, QStringLiteral("A2"));
    EXPECT_EQ(w.fg1->TextMatrix(w.fg1->Rows() - 1, 4), QStringLiteral("0002"));
    const auto markOf = [&](qint64 rno) {
        return terminal.query(QStringLiteral("SELECT KPMark FROM ORDERI WHERE RNo = ?"), {rno}).field(0).text();
    };
    EXPECT_EQ(markOf(before), QStringLiteral("0001"));
    EXPECT_EQ(markOf(during), QStringLiteral("0002"));

    const QString errors = t.world.errorLog();
    EXPECT_EQ(errors.count(QStringLiteral("**記錄時間")), 1) << qPrintable(errors);
    EXPECT_TRUE(errors.contains(QStringLiteral("fmGaldrum_AddFG1")));
    // The record says what went wrong.
    EXPECT_FALSE(errors.contains(QStringLiteral("訊息: \r\n     \r\n"))) << qPrintable(errors);
    const QString log = t.world.textLog();
    EXPECT_EQ(log.count(QStringLiteral("資料庫重新連線失敗")), 1) << qPrintable(log);
    EXPECT_EQ(log.count(QStringLiteral("資料庫重新連線成功")), 1) << qPrintable(log);
}

// The database goes away while a round prints, right after its ticket:
// its strips are not drawn as "0000" without a mark; the job stops and the
// round waits. Once the connection is back it prints what it still owes,
// its strips, and is marked with the ticket already on paper, which does
// not print again; the outage left one error record with the driver's
// message.
TEST(Reconnect, ARoundWhoseStripsLostTheDatabaseWaitsAndPrintsAgain) {
    KP_REQUIRE_DB_KIND(DbKind::PostgreSQL);
    LoopWindow t(DbKind::PostgreSQL);
    t.world.kitchenPort(QStringLiteral("K1"), QStringLiteral("EPSONTM"), QStringLiteral("K1"), QStringLiteral("Y"),
                        QStringLiteral("Y"));
    t.world.header(QStringLiteral("A1"));
    const qint64 rice = t.world.item(QStringLiteral("A1"), QStringLiteral("12:00:00"), QStringLiteral("K1"));
    const qint64 soup =
        t.world.item(QStringLiteral("A1"), QStringLiteral("12:00:00"), QStringLiteral("K1"), QStringLiteral("湯"));
    db::Connection terminal;
    terminal.open(t.world.db->connString());
    const auto column = [&](const char* name, qint64 rno) {
        return terminal.query(QStringLiteral("SELECT %1 FROM ORDERI WHERE RNo = ?").arg(QLatin1String(name)), {rno})
            .field(0)
            .text();
    };
    const auto strips = [&t] {
        return QDir(t.printers->root() + QStringLiteral("/K1")).entryList({QStringLiteral("*菜條號*")}, QDir::Files);
    };

    PrintingHook hook(*t.printers);
    DatabaseOutage outage(t.world.db->connString());
    const qint64 service = t.world.value(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
    hook.onlyWith = QStringLiteral("總單號:");
    hook.whilePrinting = [&] { outage.begin(service); };
    MainWindow& w = t.open(true);
    t.start();
    ASSERT_TRUE(gCN->lost());
    EXPECT_TRUE(strips().isEmpty()) << strips().join(u' ').toStdString();
    EXPECT_EQ(column("KPMark", rice), QString());
    EXPECT_EQ(column("KSMark", rice) + column("KSMark", soup), QString());

    outage.end();
    t.runTicks(8);
    EXPECT_FALSE(gCN->lost());
    EXPECT_EQ(strips().size(), 2) << strips().join(u' ').toStdString();
    EXPECT_FALSE(strips().join(u' ').contains(QStringLiteral("0000.pdf")));
    const QStringList tickets =
        QDir(t.printers->root() + QStringLiteral("/K1")).entryList({QStringLiteral("*總單號*")}, QDir::Files);
    EXPECT_EQ(tickets.size(), 1) << tickets.join(u' ').toStdString();
    EXPECT_EQ(w.fg1->TextMatrix(w.fg1->Rows() - 1, 4), QStringLiteral("0001"));
    EXPECT_EQ(column("KPMark", rice) + u' ' + column("KPMark", soup), QStringLiteral("0001 0001"));
    EXPECT_EQ(column("KSMark", rice) + u' ' + column("KSMark", soup), QStringLiteral("0001 0002"));

    const QString errors = t.world.errorLog();
    EXPECT_EQ(errors.count(QStringLiteral("**記錄時間")), 1) << qPrintable(errors);
    EXPECT_FALSE(errors.contains(QStringLiteral("訊息: \r\n     \r\n"))) << qPrintable(errors);
}

}  // namespace
}  // namespace kp::service
