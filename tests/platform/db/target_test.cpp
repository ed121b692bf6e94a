// Which driver an ADO connection string reaches, and what the connection
// reports back: the dialect is later chosen from that report.

#include "platform/core/error.h"
#include "platform/db/adoerrors.h"
#include "platform/db/target.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

namespace kp::db {
namespace {

// One connection string and what it must resolve to. The reported string is the given one with the
// provider in its full form and the password left out.
struct TargetCase {
    const char* connString;
    Kind kind;
    const char* provider;
    const char* reported;
    const char* dataSource;  // relative to the drive root when it starts with "/"
};

// gtest calls this to show the parameter; without it a failure would print the struct's raw bytes.
void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.connString; }

class TargetTest : public ::testing::TestWithParam<TargetCase> {
protected:
    // Built anew for each case. It supplies the folder that stands for the drives, under which a
    // path such as C:\RU35 is resolved.
    test::TestEnv env;
};

TEST_P(TargetTest, ResolvesDriverAndReport) {
    const TargetCase& c = GetParam();
    const Target t = resolveTarget(QString::fromUtf8(c.connString), {});
    EXPECT_EQ(t.kind, c.kind);
    EXPECT_EQ(t.provider, QString::fromUtf8(c.provider));
    EXPECT_EQ(t.reported, QString::fromUtf8(c.reported));
    QString expected = QString::fromUtf8(c.dataSource);
    // Drive C is the folder drive_c, so C:\RU35\DAT\pos.db is expected as that folder's path
    // followed by /RU35/DAT/pos.db.
    if (c.kind == Kind::SQLite) expected = env.path(QStringLiteral("drive_c")) + expected;
    EXPECT_EQ(t.dataSource, expected);
}

// A missing provider and plain MSDASQL both come out as MSDASQL.1, and a final semicolon is
// dropped. The passwords {se;cret} and "x;y" hold a semicolon inside braces or quotes: a plain
// split at semicolons would leave half of each in the report. The data source is
// server:port/database for PostgreSQL, the Data Source value and catalog for SQL Server, and the
// bare DSN name for ODBC.
INSTANTIATE_TEST_SUITE_P(
    Strings, TargetTest,
    ::testing::Values(
        TargetCase{"Driver={SQLite3 ODBC Driver};Database=C:\\RU35\\DAT\\pos.db;", Kind::SQLite, "MSDASQL.1",
                   "Provider=MSDASQL.1;Driver={SQLite3 ODBC Driver};Database=C:\\RU35\\DAT\\pos.db", "/RU35/DAT/pos.db"},
        TargetCase{"Provider=MSDASQL;Driver={PostgreSQL Unicode};Server=10.0.0.5;Port=5433;Database=pos;Uid=pos;"
                   "Pwd={se;cret}",
                   Kind::PostgreSQL, "MSDASQL.1",
                   "Provider=MSDASQL.1;Driver={PostgreSQL Unicode};Server=10.0.0.5;Port=5433;Database=pos;Uid=pos",
                   "10.0.0.5:5433/pos"},
        TargetCase{"Provider=SQLOLEDB;Data Source=POS\\SQL,1433;Initial Catalog=pos;User ID=sa;Password=\"x;y\"",
                   Kind::SQLServer, "SQLOLEDB.1",
                   "Provider=SQLOLEDB.1;Data Source=POS\\SQL,1433;Initial Catalog=pos;User ID=sa", "POS\\SQL,1433/pos"},
        // A DSN carries its own settings, whatever its name says.
        TargetCase{"DSN=PostgreSQL35W;UID=pos;PWD=pw", Kind::ODBC, "MSDASQL.1", "Provider=MSDASQL.1;DSN=PostgreSQL35W;UID=pos",
                   "PostgreSQL35W"},
        TargetCase{"Provider=MSDASQL.1;DSN=pos", Kind::ODBC, "MSDASQL.1", "Provider=MSDASQL.1;DSN=pos", "pos"}));

// Two providers known by name and one made up must fail alike, with the same error number.
TEST(TargetErrors, KindsWithoutDriverFailClearly) {
    test::TestEnv env;
    for (const char* s : {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\RU35\\pos.mdb",
                          "Provider=MSDAORA.1;Data Source=pos;User ID=a;Password=b", "Provider=NoSuch.1;Data Source=x"}) {
        SCOPED_TRACE(s);
        try {
            resolveTarget(QString::fromUtf8(s), {});
            // Reached only when resolveTarget returned; the failure is recorded without throwing,
            // so the handler below does not run.
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), ado::ProviderNotFound);
            // Only the second string carries this password. The description may name the provider
            // but must not repeat the secret.
            EXPECT_FALSE(e.description().contains(QStringLiteral("Password=b")));
        }
    }
}

TEST(TargetOptions, TimeoutsReachEveryDriver) {
    test::TestEnv env;
    // The first number is the connect timeout and the second the statement timeout, both in
    // seconds.
    const OpenOptions opts{9, 30, false};
    EXPECT_TRUE(resolveTarget(QStringLiteral("Driver={PostgreSQL};Server=h"), opts)
                    .connectOptions.contains(QStringLiteral("connect_timeout=9")));
    // PostgreSQL counts statement_timeout in milliseconds, so 30 has to arrive as 30000.
    EXPECT_TRUE(resolveTarget(QStringLiteral("Driver={PostgreSQL};Server=h"), opts)
                    .connectOptions.contains(QStringLiteral("statement_timeout=30000")));
    // Compared whole: for the ODBC and SQL Server kinds the login timeout is the only connect
    // option, and the 30 does not appear in it.
    EXPECT_EQ(resolveTarget(QStringLiteral("DSN=x"), opts).connectOptions, QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=9"));
    EXPECT_EQ(resolveTarget(QStringLiteral("Provider=SQLOLEDB;Data Source=h"), opts).connectOptions,
              QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=9"));
}

TEST(TargetSqlServer, FreeTdsStringKeepsValuesWhole) {
    test::TestEnv env;
    const Target t = resolveTarget(
        QStringLiteral("Provider=SQLOLEDB;Data Source=POS\\SQL,1433;Initial Catalog=pos;User ID=sa;Password=a}b;"), {});
    // Values from the caller are put in braces so that a semicolon or backslash stays part of the
    // value, and a closing brace inside is doubled: a}b becomes {a}}b}. The number after the comma
    // in Data Source moves to Port.
    EXPECT_EQ(t.databaseName, QStringLiteral("Driver=FreeTDS;Server={POS\\SQL};Port={1433};Database={pos};UID={sa};"
                                             "PWD={a}}b};ClientCharset=UTF-8"));
}

// The password prompt appends "Password=" to a string that gave its
// password under another keyword: the typed one is the one to use.
TEST(TargetSqlServer, PasswordKeywordWinsOverPwd) {
    test::TestEnv env;
    const Target t =
        resolveTarget(QStringLiteral("Provider=SQLOLEDB;Data Source=h;Pwd=old;Password=typed;"), {});
    // Password stands last here and Pwd first, as the prompt leaves them, and the old value must
    // not reach the driver.
    EXPECT_TRUE(t.databaseName.contains(QStringLiteral("PWD={typed}"))) << t.databaseName.toStdString();
    // Pwd still counts when it is the only password keyword given.
    EXPECT_TRUE(resolveTarget(QStringLiteral("Provider=SQLOLEDB;Data Source=h;Pwd=only"), {})
                    .databaseName.contains(QStringLiteral("PWD={only}")));
    // A quoted value comes back whole, doubled quotes as one.
    EXPECT_TRUE(resolveTarget(QStringLiteral("Provider=SQLOLEDB;Data Source=h;Password=\"ab;c\"\"d\";"), {})
                    .databaseName.contains(QStringLiteral("PWD={ab;c\"d}")));
}

}  // namespace
}  // namespace kp::db
