// The SQL dialect chosen from the provider name and the connection string.

#include "dbglobals.h"

namespace kp {
namespace {

// One row of the table: the two inputs of dialectFor, then the three results compared for it.
struct DialectCase {
    const char* provider;
    const char* connString;
    const char* dbType;
    const char* sqlNow;
    const char* dateQuote;
};

TEST(DialectFor, ProviderAndStringChooseTheKind) {
    const char* sqliteNow = "strftime('%Y-%m-%d %H:%M:%S' , 'now', 'localtime')";
    // A database named in the connection string wins over the provider: MSDASQL alone means
    // PostgreSQL, but with a SQLite driver in the string it gives SQLITE. Names match in any
    // letter case. A provider that matches nothing, or an empty one, falls back to SQL_DB with SQL
    // Server's getDate().
    const DialectCase cases[] = {
        {"SQLOLEDB.1", "Provider=SQLOLEDB.1;Data Source=pos", "MS_SQL", "getDate()", "'"},
        // A newer SQL Server provider matches no row.
        {"SQLNCLI11.1", "Provider=SQLNCLI11.1;Data Source=pos", "SQL_DB", "getDate()", "'"},
        {"MSDAORA.1", "Provider=MSDAORA.1;Data Source=pos", "ORACLE", "SYSDATE", "TO_DATE"},
        {"MSDASQL.1", "Provider=MSDASQL.1;Driver={PostgreSQL Unicode};Server=h", "PG_SQL", "now()", "'"},
        // ODBC naming neither kind: PostgreSQL through the provider row.
        {"MSDASQL.1", "Provider=MSDASQL.1;DSN=pos", "PG_SQL", "now()", "'"},
        {"MSDASQL.1", "Provider=MSDASQL.1;Driver={sqlite3 odbc driver};Database=a.db", "SQLITE", sqliteNow, "'"},
        {"Microsoft.Jet.OLEDB.4.0", "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=a.mdb", "ACCESS", "now()", "#"},
        {"Microsoft.ACE.OLEDB.12.0", "Provider=Microsoft.ACE.OLEDB.12.0;Data Source=a.accdb", "ACCESS", "now()", "#"},
        // A name at the very first character does not count.
        {"SQLOLEDB.1", "PostgreSQL=1;Provider=SQLOLEDB.1", "MS_SQL", "getDate()", "'"},
        {"SQLOLEDB.1", "SQLite3;Provider=SQLOLEDB.1", "MS_SQL", "getDate()", "'"},
        {"", "", "SQL_DB", "getDate()", "'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.connString);
        const Dialect d = dialectFor(QString::fromUtf8(c.provider), QString::fromUtf8(c.connString));
        EXPECT_EQ(d.dbType, QString::fromUtf8(c.dbType));
        EXPECT_EQ(d.sqlNow, QString::fromUtf8(c.sqlNow));
        EXPECT_EQ(d.dateQuote, QString::fromUtf8(c.dateQuote));
    }
    // With an empty connection string the provider name alone has to decide.
    EXPECT_EQ(dialectFor(QStringLiteral("MSDASQL.1"), {}).sqlLen, QStringLiteral("length"));
    // The blanks at both ends belong to the expected text.
    EXPECT_EQ(dialectFor(QStringLiteral("SQLOLEDB.1"), {}).identitySQL, QStringLiteral(" SELECT @@IDENTITY AS 'NewRNo' "));
}

using test::GlobalDbTest;
using SetDBTypeTest = GlobalDbTest;

// SetUp has already called SetDBType without arguments, so the first checks read what it found
// from gCN.
TEST_P(SetDBTypeTest, DetectsTheOpenConnectionsKind) {
    EXPECT_EQ(gDBType, sqlite() ? QStringLiteral("SQLITE") : QStringLiteral("PG_SQL"));
    EXPECT_EQ(gSQLLen, sqlite() ? QStringLiteral("len") : QStringLiteral("length"));
    // A given string is tested in place of the connection's own.
    SetDBType(gCN.get(), QStringLiteral("Provider=MSDASQL.1;DSN=pos"));
    // On the SQLite run this turns SQLITE into PG_SQL while the connection stays the same, so the
    // given string really decides. TearDown clears the type and the date quote again.
    EXPECT_EQ(gDBType, QStringLiteral("PG_SQL"));
    EXPECT_EQ(gIdentitySQL, QStringLiteral(" SELECT lastval() AS NewRNo "));
}

// Runs the test once for each database kind and adds the kind's name to the test name.
INSTANTIATE_TEST_SUITE_P(Kinds, SetDBTypeTest, ::testing::ValuesIn(test::allDbKinds()), test::dbKindName);

TEST(SetDBTypeFailure, NoConnectionKeepsTheValuesAndShowsTheBox) {
    test::TestEnv env;
    gErrFile = env.path(QStringLiteral("kp.ERR"));
    // Without arguments SetDBType works on gCN, so emptying it causes the failure.
    gCN.reset();
    gDBType.clear();
    // Known values are set first; otherwise leftovers from an earlier test could hide a change.
    gDateQuote = QStringLiteral("'");
    SetDBType();
    EXPECT_EQ(gDBType, QString());
    EXPECT_EQ(gDateQuote, QStringLiteral("'"));
    ASSERT_EQ(env.notifier.boxes.size(), 1u);
    // The box names the procedure that failed, here with its module prefix.
    EXPECT_TRUE(env.notifier.boxes[0].prompt.contains(QStringLiteral("basADODB_SetDBType")));
}

}  // namespace
}  // namespace kp
