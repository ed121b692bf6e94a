// Number series: draws and their texts on every kind, the failures each
// path records, and concurrent draws from separate processes.

#include "dbglobals.h"
#include "foundation/numberseries.h"
#include "platform/os/program.h"

#include <QProcess>
#include <set>

namespace kp {
namespace {

using NumberSeriesTest = test::GlobalDbTest;

// The row of a new series is made by its first draw. NoNext holds the number to be given next, so
// it stands at 3 after 1 and 2 are drawn.
TEST_P(NumberSeriesTest, FirstDrawsOfASeries) {
    qint64 n = 0;
    QString text;
    ASSERT_TRUE(getXXNo(QStringLiteral("P1"), QStringLiteral("20240101"), n, &text));
    EXPECT_EQ(n, 1);
    EXPECT_EQ(text, QStringLiteral("20240101-001"));
    ASSERT_TRUE(getXXNo(QStringLiteral("P1"), QStringLiteral("20240101"), n));
    EXPECT_EQ(n, 2);
    ASSERT_TRUE(getXXNo(QStringLiteral("P2"), QStringLiteral("20240101"), n, &text));
    // P2 counts on its own, yet its text equals P1's first one: the text is built from the
    // qualifier and the number and leaves out the code.
    EXPECT_EQ(text, QStringLiteral("20240101-001"));
    EXPECT_EQ(rows(QStringLiteral("Select NoNext From xxNO Where NoCode = 'P1'")).field(0).text(), QStringLiteral("3"));
    // Making a new series must not leave an error record behind.
    EXPECT_EQ(errors(), QString());
}

TEST_P(NumberSeriesTest, TextTurnsFromThreeDigitsToFourAfter999) {
    // Setting NoNext directly reaches the turning points without a thousand draws. The hyphen
    // gives way to the fourth digit, so Q-999 and Q1000 are equally long, and from 10000 on the
    // text grows.
    gCN->execute(QStringLiteral("Insert Into xxNO (NoCode, NoBy, NoNext) Values ('S1', 'Q', 999), ('S2', 'Q', 10000)"));
    const struct {
        const char* code;
        qint64 n;
        const char* text;
    } draws[] = {{"S1", 999, "Q-999"}, {"S1", 1000, "Q1000"}, {"S2", 10000, "Q10000"}};
    for (const auto& d : draws) {
        qint64 n = 0;
        QString text;
        ASSERT_TRUE(getXXNo(QString::fromUtf8(d.code), QStringLiteral("Q"), n, &text));
        EXPECT_EQ(n, d.n);
        EXPECT_EQ(text, QString::fromUtf8(d.text));
    }
}

// Calls getNoMDB directly, so the path meant for Access is tried on every kind here.
TEST_P(NumberSeriesTest, NumberTablePathDrawsInOneTransaction) {
    qint64 n = 0;
    ASSERT_TRUE(getNoMDB(QStringLiteral("P1"), QStringLiteral("20240101"), n));  // no text asked for
    EXPECT_EQ(n, 1);
    db::Recordset rs = rows(QStringLiteral("Select NoNext, FileDate, UpdDate From xxNO"));
    EXPECT_EQ(rs.field(0).text(), QStringLiteral("2"));
    EXPECT_EQ(rs.field(1).text(), QStringLiteral("2024/03/07 14:05:09"));  // the workstation's clock
    // One minute in milliseconds, which moves the expected UpdDate from 14:05:09 to 14:06:09.
    env.clock.advance(60000);
    QString text;
    ASSERT_TRUE(getNoMDB(QStringLiteral("P1"), QStringLiteral("20240101"), n, &text));
    EXPECT_EQ(text, QStringLiteral("20240101-002"));
    rs = rows(QStringLiteral("Select NoNext, UpdDate From xxNO"));
    EXPECT_EQ(rs.field(0).text(), QStringLiteral("3"));
    EXPECT_EQ(rs.field(1).text(), QStringLiteral("2024/03/07 14:06:09"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, NumberSeriesTest, ::testing::ValuesIn(test::allDbKinds()), test::dbKindName);

// How each path records a failed draw: the error record (silent) and the
// activity row.
struct FailureCase {
    // Serves as the test's name suffix and as the text printed on failure.
    const char* name;
    test::DbKind kind;
    bool accessDialect;  // number through the table, as on Access
    const char* breakSql;
    const char* record;   // "" for none
    const char* action;   // "" for no activity row
    const char* logMsg;
};

// GoogleTest finds this by argument type; without it a failing case would be printed as raw bytes.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

// Does not build on GlobalDbTest, because the database kind comes from the failure case and not
// from the list of kinds.
class NumberFailureTest : public ::testing::TestWithParam<FailureCase> {
protected:
    void SetUp() override { KP_REQUIRE_DB_KIND(GetParam().kind); }
    void TearDown() override {
        gCN.reset();
        // A case may have set this to "#", which would send later draws through the number table.
        gDateQuote = QStringLiteral("'");
    }
    test::TestEnv env;
};

TEST_P(NumberFailureTest, RecordsTheFailure) {
    const FailureCase& c = GetParam();
    gErrFile = env.path(QStringLiteral("kp.ERR"));
    test::TestDatabase db(c.kind, env.dir());
    ASSERT_TRUE(ConnectADO(db.connString(), gCN));
    SetDBType();
    // Must follow SetDBType, which would overwrite it. The "#" is what makes getXXNo take the
    // number table on a database that is not Access.
    if (c.accessDialect) gDateQuote = QStringLiteral("#");
    // Breaks the database only after the connection and dialect are ready, so that the draw is the
    // first step to fail.
    gCN->execute(QString::fromUtf8(c.breakSql));

    qint64 n = -1;
    EXPECT_FALSE(getXXNo(QStringLiteral("P1"), QStringLiteral("20240101"), n));
    const QString errors = text::fromAnsi(test::readBytes(gErrFile));
    if (*c.record) EXPECT_TRUE(errors.contains(QStringLiteral("處理程序: (%1)").arg(QString::fromUtf8(c.record))));
    else EXPECT_EQ(errors, QString());
    // This query also shows that the connection is still usable: PostgreSQL refuses further
    // statements while a failed transaction is open.
    const db::Recordset rs = gCN->query(QStringLiteral("Select ProgID, ActionID, LogMsg From xxAPLOG"));
    if (!*c.action) {
        EXPECT_EQ(rs.recordCount(), 0);
        return;
    }
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.field(0).text(), os::programName());
    EXPECT_EQ(rs.field(1).text(), QString::fromUtf8(c.action));
    EXPECT_EQ(rs.field(2).text(), QString::fromUtf8(c.logMsg));
    gCN.reset();
}

// The four cases differ in who notices the failure. A function that returns no row raises no
// error, so only the activity row is written. A missing function raises one that is recorded under
// basADODB_getXXNo, without an activity row. The SQLite procedure path and the number table leave
// both traces, each under its own name.
INSTANTIATE_TEST_SUITE_P(
    Paths, NumberFailureTest,
    ::testing::Values(
        FailureCase{"ProcedureOnSQLite", test::DbKind::SQLite, false, "Drop Table xxNO", "getNoNext", "getNoNext",
                    "SQL編號程序錯誤-NoCode:P1/NoBy:20240101"},
        FailureCase{"FunctionWithoutRow", test::DbKind::PostgreSQL, false,
                    "Create Or Replace Function getnonext(pnocode VARCHAR, pnoby VARCHAR) Returns Table (pnonext INTEGER, "
                    "pnonextstr VARCHAR) Language sql As 'Select 1, ''x''::VARCHAR Where False'",
                    "", "getNo_PGSQL", "編號程序錯誤-NoCode:P1/NoBy:20240101"},
        FailureCase{"FunctionMissing", test::DbKind::PostgreSQL, false, "Drop Function getnonext", "basADODB_getXXNo", "",
                    ""},
        FailureCase{"NumberTable", test::DbKind::PostgreSQL, true, "Drop Table xxNO", "getNoMDB", "getNoMDB",
                    "編號程序錯誤-NoCode:P1/NoBy:20240101"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST(NumberTableRefusal, RefusedUpdateIsAFailedDrawAndRollsBack) {
    test::TestEnv env;
    gErrFile = env.path(QStringLiteral("kp.ERR"));
    test::TestDatabase db(test::DbKind::SQLite, env.dir());
    ASSERT_TRUE(ConnectADO(db.connString(), gCN));
    // The row has to exist already, so that the draw updates it and meets the trigger instead of
    // inserting a new one.
    gCN->execute(QStringLiteral("Insert Into xxNO (NoCode, NoBy, NoNext) Values ('P1', 'D', 5)"));
    // Raise(Abort) undoes the refused statement but leaves the surrounding transaction open, so
    // getNoMDB has to roll back itself.
    gCN->execute(QStringLiteral("Create Trigger refuse Before Update On xxNO Begin Select Raise(Abort, 'locked'); End"));
    qint64 n = -1;
    EXPECT_FALSE(getNoMDB(QStringLiteral("P1"), QStringLiteral("D"), n));
    EXPECT_TRUE(text::fromAnsi(test::readBytes(gErrFile)).contains(QStringLiteral("處理程序: (getNoMDB)")));
    // No transaction is left open: the connection writes again at once.
    EXPECT_EQ(gCN->execute(QStringLiteral("Insert Into xxPARAM (ParamID) Values ('after')")), 1);
    // gCN outlives this test while db is local, so the connection is closed before its database
    // goes away.
    gCN.reset();
}

// Several processes drawing from one series at once never get one number
// twice and never fail.
using ConcurrentDrawTest = test::GlobalDbTest;

TEST_P(ConcurrentDrawTest, ProcessesGetDistinctNumbers) {
    constexpr int kProcesses = 3;
    constexpr int kDraws = 40;
    std::vector<std::unique_ptr<QProcess>> procs;
    // All processes are started before any is waited for, so that their draws overlap. Separate
    // processes are needed because gCN is shared within one.
    for (int i = 0; i < kProcesses; ++i) {
        procs.push_back(std::make_unique<QProcess>());
        procs.back()->start(QStringLiteral(KP_DRAW_NUMBERS_EXE),
                            {db->connString(), QString::number(kDraws), QStringLiteral("P1"), QStringLiteral("20240101")});
    }
    std::set<qint64> seen;
    for (auto& p : procs) {
        // Waits up to two minutes for each process, since they hold each other up on the same row.
        ASSERT_TRUE(p->waitForFinished(120000));
        // The drawing program exits with 2 for wrong arguments and 3 when it cannot connect.
        ASSERT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        const QStringList lines = QString::fromUtf8(p->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), kDraws);
        for (const QString& line : lines) {
            ASSERT_NE(line, QStringLiteral("fail"));
            // insert reports false in second when the number is already in the set, whichever
            // process drew it.
            EXPECT_TRUE(seen.insert(line.toLongLong()).second) << "drawn twice: " << line.toStdString();
        }
    }
    // 3 × 40 distinct numbers with a smallest of 1 and a largest of 120 leave no room for a gap,
    // so no draw was wasted either.
    EXPECT_EQ(seen.size(), size_t(kProcesses * kDraws));
    EXPECT_EQ(*seen.begin(), 1);
    EXPECT_EQ(*seen.rbegin(), kProcesses * kDraws);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ConcurrentDrawTest, ::testing::ValuesIn(test::allDbKinds()), test::dbKindName);

}  // namespace
}  // namespace kp
