// The connection on every database kind: values and their text forms,
// changed-row counts, bound parameters, errors, the functions SQLite lacks,
// and the numbering procedure SQLite answers itself.

#include "platform/core/error.h"
#include "platform/db/connection.h"
#include "platform/db/sqlerror.h"
#include "platform/db/numbertable.h"
#include "platform/db/sqlitefuncs.h"
#include "platform/db/support/testdatabase.h"
#include "support/testenv.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace kp::db {
namespace {

using test::DbKind;

// Runs each TEST_P below once for each database kind, on a database made anew for that test. SetUp
// creates it in the environment's folder and opens cn on it, so a test body starts with an open
// connection and the tables of the schema.
class ConnectionTest : public ::testing::TestWithParam<DbKind> {
protected:
    void SetUp() override {
        KP_REQUIRE_DB_KIND(GetParam());
        db.emplace(GetParam(), env.dir());
        cn.open(db->connString());
    }
    bool sqlite() const { return GetParam() == DbKind::SQLite; }

    // Declared first and so destroyed last: the folder goes after the connection is closed and the
    // database object is gone.
    test::TestEnv env;
    std::optional<test::TestDatabase> db;  // outlives the connection
    Connection cn;
};

TEST_P(ConnectionTest, ReportsKindProviderAndDataSource) {
    EXPECT_EQ(cn.kind(), sqlite() ? Kind::SQLite : Kind::PostgreSQL);
    EXPECT_EQ(cn.provider(), QStringLiteral("MSDASQL.1"));
    EXPECT_TRUE(cn.connectionString().startsWith(QStringLiteral("Provider=MSDASQL.1;")));
    EXPECT_FALSE(cn.dataSource().isEmpty());
    // No password key: a socket folder's random name may itself hold "pwd".
    const QRegularExpression passwordKey(QStringLiteral("(^|;)\\s*(pwd|password)\\s*="), QRegularExpression::CaseInsensitiveOption);
    EXPECT_FALSE(cn.connectionString().contains(passwordKey)) << cn.connectionString().toStdString();
}

TEST_P(ConnectionTest, ValuesReadBackInOneTextFormOnEveryKind) {
    // The table is declared per kind because PostgreSQL has no DATETIME type. Its precision of 0
    // keeps fractions of a second out of the values, so both kinds can give the same texts.
    cn.execute(sqlite() ? QStringLiteral("Create Table tf (d DATE, dt DATETIME, t TIME, n NUMERIC(10,2), i INTEGER, "
                                         "s VARCHAR(10))")
                        : QStringLiteral("Create Table tf (d DATE, dt TIMESTAMP(0), t TIME(0), n NUMERIC(10,2), "
                                         "i INTEGER, s VARCHAR(10))"));
    // QString("") is empty but not null, so it is stored as an empty text. The first row checks
    // below that such a field is not taken for NULL.
    cn.execute(QStringLiteral("Insert Into tf Values (?, ?, ?, ?, ?, ?)"),
               {QDate(2024, 1, 2), QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)), QTime(6, 7, 8), 1.5, 2, QString("")});
    cn.execute(QStringLiteral("Insert Into tf (n, s) Values (?, NULL)"), {2});
    Recordset rs = cn.query(QStringLiteral("Select d, dt, t, n, i, s From tf"));
    ASSERT_EQ(rs.recordCount(), 2);
    const struct {
        const char* column;
        // An adType value, or -1 to leave the type unchecked, as for the NUMERIC column n.
        int type;
        const char* text;
    } first[] = {{"D", adType::DBDate, "2024/01/02"},       {"Dt", adType::DBTimeStamp, "2024/01/02 03:04:05"},
                 {"t", adType::DBTime, "06:07:08"},         {"n", -1, "1.5"},
                 {"i", adType::Integer, "2"},               {"s", adType::VarWChar, ""}};
    // The names "D" and "Dt" differ in case from the columns d and dt, so the lookup by name has
    // to ignore case.
    for (const auto& c : first) {
        SCOPED_TRACE(c.column);
        const Field f = rs.field(QString::fromUtf8(c.column));
        if (c.type >= 0) {
            EXPECT_EQ(f.type(), c.type);
        }
        EXPECT_EQ(f.text(), QString::fromUtf8(c.text));
        EXPECT_FALSE(f.isNull());
    }
    EXPECT_EQ(rs.field(QStringLiteral("d")).value(), QVariant(QDate(2024, 1, 2)));
    rs.moveNext();
    // The column has two decimals, yet the text is "2" and not "2.00": trailing zeros are dropped,
    // so the text does not depend on how a database prints its numbers.
    EXPECT_EQ(rs.field(QStringLiteral("n")).text(), QStringLiteral("2"));
    EXPECT_TRUE(rs.field(QStringLiteral("s")).isNull());
    EXPECT_TRUE(rs.field(QStringLiteral("dt")).isNull());
    // NULL gives an empty text just as '' does; isNull() is what tells them apart.
    EXPECT_EQ(rs.field(QStringLiteral("dt")).text(), QString());
}

TEST_P(ConnectionTest, SchemaStampsRowsWithTheCurrentDateTime) {
    // Just UserID is given, so FileDate and RNo have to be filled in by the schema. The table
    // starts empty, which is why RNo is 1.
    cn.execute(QStringLiteral("Insert Into xxAPLOG (UserID) Values (?)"), {QStringLiteral("u1")});
    const Recordset rs = cn.query(QStringLiteral("Select FileDate, RNo From xxAPLOG"));
    EXPECT_EQ(rs.field(QStringLiteral("FileDate")).type(), adType::DBTimeStamp);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                    .match(rs.field(QStringLiteral("FileDate")).text())
                    .hasMatch());
    EXPECT_EQ(rs.field(QStringLiteral("RNo")).text(), QStringLiteral("1"));
}

TEST_P(ConnectionTest, ExecuteCountsChangedRowsAndBindsValuesVerbatim) {
    for (const char* id : {"A", "B", "O'Brien"})
        cn.execute(QStringLiteral("Insert Into xxPARAM (ParamID, ParamValue) Values (?, ?)"),
                   {QString::fromUtf8(id), QStringLiteral("v")});
    // Three rows were inserted and two differ from A, so the count is 2.
    EXPECT_EQ(cn.execute(QStringLiteral("Update xxPARAM Set ParamValue = ? Where ParamID <> ?"),
                         {QStringLiteral("w"), QStringLiteral("A")}),
              2);
    // The bound text is compared as a whole and matches no ParamID. Pasted into the statement, its
    // quote would end the literal and the Or would be true for all three rows.
    EXPECT_EQ(cn.execute(QStringLiteral("Update xxPARAM Set ParamValue = ? Where ParamID = ?"),
                         {QStringLiteral("w"), QStringLiteral("x' Or '1'='1")}),
              0);
    EXPECT_EQ(cn.query(QStringLiteral("Select * From xxPARAM Where ParamID = ?"), {QStringLiteral("O'Brien")})
                  .recordCount(),
              1);
}

TEST_P(ConnectionTest, APreparedQueryIsKeptAndBindsItsValuesAnewEachRun) {
    for (const char* id : {"A", "O'Brien"})
        cn.execute(QStringLiteral("Insert Into xxPARAM (ParamID, ParamValue) Values (?, ?)"),
                   {QString::fromUtf8(id), QString::fromUtf8(id) + QStringLiteral("-v")});
    const QString sql = QStringLiteral("Select ParamValue From xxPARAM Where ParamID = ?");
    // The run with no match and the second run of A show that neither the values nor the result of
    // an earlier run stay behind in the kept statement.
    const struct {
        const char* id;
        const char* value;  // nullptr: no row
    } runs[] = {{"O'Brien", "O'Brien-v"}, {"A", "A-v"}, {"x' Or '1'='1", nullptr}, {"A", "A-v"}};
    for (const auto& r : runs) {
        const Recordset rs = cn.queryPrepared(sql, {QString::fromUtf8(r.id)});
        ASSERT_EQ(rs.recordCount(), r.value ? 1 : 0) << r.id;
        if (r.value) {
            EXPECT_EQ(rs.field(0).text(), QString::fromUtf8(r.value));
        }
    }
    if (!sqlite()) {
        // The view pg_prepared_statements lists what this session has prepared. The four runs must
        // have left one entry, and the count also shows that the inserts with bound values leave
        // none behind.
        EXPECT_EQ(cn.query(QStringLiteral("Select count(*) From pg_prepared_statements")).field(0).text(), QStringLiteral("1"))
            << "one statement, prepared once";
    }

    // A kept statement that fails (its table gone) is prepared again later.
    cn.execute(QStringLiteral("Create Table kept (n INTEGER)"));
    EXPECT_EQ(cn.queryPrepared(QStringLiteral("Select n From kept")).recordCount(), 0);
    cn.execute(QStringLiteral("Drop Table kept"));
    EXPECT_THROW(cn.queryPrepared(QStringLiteral("Select n From kept")), Error);
    // The table returns under the same name with one more column and, after the insert, a row.
    // Reading 7 shows that the failure in between did not leave the text of this query unusable.
    cn.execute(QStringLiteral("Create Table kept (n INTEGER, s VARCHAR(4))"));
    cn.execute(QStringLiteral("Insert Into kept (n) Values (7)"));
    EXPECT_EQ(cn.queryPrepared(QStringLiteral("Select n From kept")).field(0).text(), QStringLiteral("7"));
}

TEST_P(ConnectionTest, FailingStatementRaisesTheDriverError) {
    try {
        cn.query(QStringLiteral("Select * From NoSuchTable"));
        // FAIL records the failure and returns from the test; it throws nothing, so the handler
        // below runs for database errors alone.
        FAIL() << "no error";
    } catch (const Error& e) {
        // SQLite's numeric code is the number; PostgreSQL's state is text.
        if (sqlite()) {
            // 1 is SQLite's general error code, which it also gives for a missing table.
            EXPECT_EQ(e.number(), 1);
        } else {
            EXPECT_EQ(e.number(), err::ProviderFailure);
            // 42P01 is PostgreSQL's state for an undefined table. It holds a letter and so cannot
            // serve as the number; it stands at the front of the description instead.
            EXPECT_TRUE(e.description().startsWith(QStringLiteral("[42P01]"))) << e.description().toStdString();
        }
        // PostgreSQL folds names without quotes to lower case, so the message is searched without
        // regard to case.
        EXPECT_TRUE(e.description().contains(QStringLiteral("nosuchtable"), Qt::CaseInsensitive));
    }
}

TEST_P(ConnectionTest, LeftAndLenWorkInQueries) {
    cn.execute(QStringLiteral("Insert Into ORDERH (OrderPID, CheckNo, Remark) Values (?, ?, ?)"),
               {QStringLiteral("A1"), QStringLiteral("123456"), QStringLiteral("紅燒肉")});
    cn.execute(QStringLiteral("Insert Into ORDERH (OrderPID, CheckNo) Values (?, ?)"),
               {QStringLiteral("A2"), QStringLiteral("1234567")});
    cn.execute(QStringLiteral("Insert Into ORDERH (OrderPID) Values (?)"), {QStringLiteral("A3")});
    // PostgreSQL has no len, so its own length is used there; on SQLite the query calls len.
    const QString len = sqlite() ? QStringLiteral("len") : QStringLiteral("length");
    const Recordset rs = cn.query(QStringLiteral("Select OrderPID, Left(Remark, 1) As L, ") + len +
                                  QStringLiteral("(Remark) As N From ORDERH Where ") + len +
                                  QStringLiteral("(CheckNo) <= 6"));
    // A2 has seven characters and drops out. A3 has no CheckNo: its length is NULL, the comparison
    // is not true, and the row drops out as well, leaving A1.
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.field(QStringLiteral("OrderPID")).text(), QStringLiteral("A1"));
    EXPECT_EQ(rs.field(QStringLiteral("L")).text(), QStringLiteral("紅"));
    // Characters are counted, not bytes: 紅燒肉 is 3, though it takes nine bytes in UTF-8.
    EXPECT_EQ(rs.field(QStringLiteral("N")).text(), QStringLiteral("3"));
    const Recordset nulls = cn.query(QStringLiteral("Select Left(Remark, 1) As L, ") + len +
                                     QStringLiteral("(Remark) As N From ORDERH Where OrderPID = 'A3'"));
    // A NULL argument gives NULL from both functions, not an empty text or 0.
    EXPECT_TRUE(nulls.field(QStringLiteral("L")).isNull());
    EXPECT_TRUE(nulls.field(QStringLiteral("N")).isNull());
}

TEST_P(ConnectionTest, RolledBackTransactionLeavesNoRow) {
    {
        // The block ends without commit(), and the destructor then rolls the insert back.
        Connection::Transaction tx(cn);
        cn.execute(QStringLiteral("Insert Into xxPARAM (ParamID) Values (?)"), {QStringLiteral("T")});
    }
    EXPECT_EQ(cn.query(QStringLiteral("Select * From xxPARAM")).recordCount(), 0);
    // Opened on the same connection, so it also shows that a rollback leaves the connection ready
    // for the next transaction.
    Connection::Transaction tx(cn);
    cn.execute(QStringLiteral("Insert Into xxPARAM (ParamID) Values (?)"), {QStringLiteral("T")});
    tx.commit();
    EXPECT_EQ(cn.query(QStringLiteral("Select * From xxPARAM")).recordCount(), 1);
}

TEST_P(ConnectionTest, NumberingProcedureIsAnsweredOnSQLiteOnly) {
    if (!sqlite()) {
        // This database has no such procedure, and the call has to raise an error rather than be
        // answered by the program.
        EXPECT_THROW(cn.callProcedure(QStringLiteral("getNoNext"), {QStringLiteral("P1"), QStringLiteral("D")}), Error);
        return;
    }
    const QVariantMap first = cn.callProcedure(QStringLiteral("getNoNext"), {QStringLiteral("P1"), QStringLiteral("D")});
    EXPECT_EQ(first.value(QStringLiteral("@pNoStr")).toString(), QStringLiteral("D-001"));
    EXPECT_EQ(first.value(QStringLiteral("@pNoNext")).toLongLong(), 1);
    // The table holds the number to give out next: 1 was handed out, so 2 is stored.
    EXPECT_EQ(cn.query(QStringLiteral("Select NoNext From xxNO")).field(0).text(), QStringLiteral("2"));
    // Answering is limited to the procedure known here; another name raises an error on SQLite
    // too.
    EXPECT_THROW(cn.callProcedure(QStringLiteral("getNoPrev"), {}), Error);
}

// The tests above run for what allDbKinds() returns, with dbKindName supplying the suffix of their
// names. The plain TESTs below run once.
INSTANTIATE_TEST_SUITE_P(Kinds, ConnectionTest, ::testing::ValuesIn(test::allDbKinds()), test::dbKindName);

// A driver that gives no message: the record says which statement failed.
TEST(DriverErrors, AnErrorWithoutAMessageNamesItsStatement) {
    // Both errors are empty, so the statement is the one clue left. Its line break and indentation
    // shrink to single blanks, which keeps the description on one line.
    const Error plain = toError(QSqlError(), QSqlError(), QStringLiteral("UPDATE ORDERI\n  SET KSMark = ? WHERE RNo = ?"));
    EXPECT_EQ(plain.description(), QStringLiteral("The database driver reported a unknown error without a message. "
                                                  "It was running: UPDATE ORDERI SET KSMark = ? WHERE RNo = ?"));
    // The statement has 207 characters. The description must end in "..." and hold fewer than 150
    // of the x in a row, so a long statement cannot fill the record.
    const Error cut = toError(QSqlError(), QSqlError(), QStringLiteral("SELECT ") + QString(200, u'x'));
    EXPECT_TRUE(cut.description().endsWith(QStringLiteral("xxx...")));
    EXPECT_FALSE(cut.description().contains(QString(150, u'x')));
    // A message of the driver is kept as it is.
    const Error told = toError(QSqlError(QStringLiteral("no connection"), QString(), QSqlError::ConnectionError),
                               QSqlError(), QStringLiteral("SELECT 1"));
    EXPECT_EQ(told.description(), QStringLiteral("no connection"));
}

TEST(SQLiteOpen, MissingFileFailsAndIsNotCreated) {
    test::TestEnv env;
    // Where the path in the connection string below leads once the drive letter is mapped. The
    // error has to name this local path, since that is the place to look for the file.
    const QString file = env.path(QStringLiteral("drive_c/RU35/none.db"));
    Connection cn;
    try {
        cn.open(QStringLiteral("Driver={SQLite3 ODBC Driver};Database=C:\\RU35\\none.db"));
        FAIL() << "opened a missing file";
    } catch (const Error& e) {
        EXPECT_TRUE(e.description().contains(file)) << e.description().toStdString();
    }
    EXPECT_FALSE(cn.isOpen());
    // SQLite creates a missing database file by default, and an empty database would hide a wrong
    // path until the first query failed.
    EXPECT_FALSE(QFile::exists(file));
}

TEST(SQLiteOpen, ReadOnlyConnectionRefusesWrites) {
    test::TestEnv env;
    test::TestDatabase db(DbKind::SQLite, env.dir());
    Connection cn;
    cn.open(db.connString(), {9, 0, true});
    // Reading works, so the error below comes from the write and not from a connection that failed
    // to open.
    EXPECT_EQ(cn.query(QStringLiteral("Select * From xxPARAM")).recordCount(), 0);
    EXPECT_THROW(cn.execute(QStringLiteral("Insert Into xxPARAM (ParamID) Values ('x')")), Error);
}

TEST(NumberText, QualifierThenThreeDigitsThenFourAndMore) {
    const struct {
        qint64 n;
        // Up to 999 the number is padded to three digits after a dash. From 1000 on the dash is
        // left out, so 1000 gives "P1" followed by "1000", which is P11000.
        const char* text;
    } cases[] = {{1, "P1-001"}, {999, "P1-999"}, {1000, "P11000"}, {10000, "P110000"}};
    for (const auto& c : cases) EXPECT_EQ(numberText(QStringLiteral("P1"), c.n), QString::fromUtf8(c.text));
}

}  // namespace
}  // namespace kp::db

namespace kp::db::sqlite {
namespace {

TEST(SQLiteAdaptSql, OnlyLeftCallsOutsideQuotesChange) {
    // In SQLite, Left is also the keyword of Left Join, so a call needs the name in double quotes.
    // What marks a call is the parenthesis after the word, with or without a blank between. The
    // doubled quote in 'it''s Left(x)' does not end the literal, so the call-like text after it
    // stays untouched.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"AND Left(ItemName, 1) <> '^'", "AND \"Left\"(ItemName, 1) <> '^'"},
        {"AND left (i.RefKPType, 1) = 'K'", "AND \"Left\" (i.RefKPType, 1) = 'K'"},
        {"From ORDERI i Left Join MenuItem mi", "From ORDERI i Left Join MenuItem mi"},
        {"Where Remark = 'Left(1)' Or Remark = 'it''s Left(x)'", "Where Remark = 'Left(1)' Or Remark = 'it''s Left(x)'"},
        {"Select LeftOver(a) From t", "Select LeftOver(a) From t"},
    };
    for (const auto& c : cases) EXPECT_EQ(adaptSql(QString::fromUtf8(c.in)), QString::fromUtf8(c.out));
}

}  // namespace
}  // namespace kp::db::sqlite
