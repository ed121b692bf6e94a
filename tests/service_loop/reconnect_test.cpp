// A PostgreSQL server that drops the service's connection and refuses new
// ones for a while: the service opens it again by itself and prints what
// waited, once.

#include "loopwindow.h"

#include "foundation/globals.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace kp::service {
namespace {

using test::DbKind;
using test::LoopWindow;

// The outage as the service sees it, without stopping the server other
// tests share: the service's backend is ended and its database refuses new
// connections until `end`.
class Outage {
public:
    explicit Outage(const QString& connString) {
        database_ = QRegularExpression(QStringLiteral("Database=([^;]+)")).match(connString).captured(1);
        admin_.open(qEnvironmentVariable("KITCHENPRINT_TEST_PG"));
    }
    void begin(qint64 servicePid) {
        admin_.execute(QStringLiteral("ALTER DATABASE \"%1\" WITH ALLOW_CONNECTIONS false").arg(database_));
        admin_.query(QStringLiteral("SELECT pg_terminate_backend(?)"), {servicePid});
    }
    void end() { admin_.execute(QStringLiteral("ALTER DATABASE \"%1\" WITH ALLOW_CONNECTIONS true").arg(database_)); }

private:
    QString database_;
    db::Connection admin_;
};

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
    fmGaldrum& w = t.open();
    t.start();
    ASSERT_EQ(t.tm.calls.size(), 1U);

    Outage outage(t.world.db->connString());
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

}  // namespace
}  // namespace kp::service
