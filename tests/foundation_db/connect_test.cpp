// Opening the POS database: failures leave a record with every password
// masked; the message database beside the program.

#include "dbglobals.h"
#include "foundation/msgdb.h"
#include "platform/core/error.h"
#include "platform/os/program.h"

#include <QDir>
#include <QFile>

namespace kp {
namespace {

TEST(ConnectADO, FailedOpenRecordsTheStringWithPasswordsMasked) {
    // Each row spells the password key or its value differently. Two secrets hold a semicolon
    // inside quotes or braces, so masking that stopped at the first semicolon would leak the rest.
    // The kept text lies outside the password and must survive, or the record would be useless for
    // finding the fault.
    const struct {
        const char* connString;
        const char* secret;
        const char* kept;
    } cases[] = {
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\a.mdb;Jet OLEDB:Database Password=s3cr3t", "s3cr3t",
         "Data Source=C:\\a.mdb"},
        {"Driver={SQLite3 ODBC Driver};Database=C:\\none.db;PWD='a;b';Uid=u", "a;b", "Uid=u"},
        {"Driver={SQLite3 ODBC Driver};Database=C:\\none.db;pwd={x;y};Timeout=5", "x;y", "Timeout=5"},
        {"Driver={SQLite3 ODBC Driver};Database=C:\\none.db;Password = q1w2;Uid=u", "q1w2", "Database=C:\\none.db"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.connString);
        test::TestEnv env;
        gErrFile = env.path(QStringLiteral("kp.ERR"));
        std::unique_ptr<db::Connection> cn;
        EXPECT_FALSE(ConnectADO(QString::fromUtf8(c.connString), cn));
        // A failed open still leaves a connection object behind, only closed, so callers must go
        // by the return value or isOpen and not by the pointer.
        ASSERT_TRUE(cn);
        EXPECT_FALSE(cn->isOpen());
        const QString record = text::fromAnsi(test::readBytes(gErrFile));
        EXPECT_TRUE(record.contains(QStringLiteral("處理程序: (ConnectADO:"))) << record.toStdString();
        EXPECT_TRUE(record.contains(QString::fromUtf8(c.kept))) << record.toStdString();
        EXPECT_FALSE(record.contains(QString::fromUtf8(c.secret))) << record.toStdString();
        // ConnectADO itself stays silent; telling the user is left to its caller.
        EXPECT_TRUE(env.notifier.boxes.empty());
    }
}

TEST(ConnectADO, EachTryMakesAFreshConnection) {
    test::TestEnv env;
    test::TestDatabase db(test::DbKind::SQLite, env.dir());
    std::unique_ptr<db::Connection> cn;
    ASSERT_TRUE(ConnectADO(db.connString(), cn));
    // Kept for comparing addresses only. The second call replaces the object, so this pointer must
    // not be followed afterwards.
    db::Connection* first = cn.get();
    ASSERT_TRUE(ConnectADO(db.connString(), cn));
    EXPECT_NE(cn.get(), first);
    EXPECT_TRUE(cn->isOpen());
}

// Gives each test an ini file that names msg.db as the message database, with the program path set
// to the same folder. Tests then supply the database file, or leave it out, before calling
// InitMsgDB.
class InitMsgDBTest : public ::testing::Test {
protected:
    void SetUp() override {
        os::setProgramPathForTesting(env.path(QStringLiteral("kitchenprint")));
        gIniFile = env.path(QStringLiteral("kitchenprint.ini"));
        gErrFile = env.path(QStringLiteral("kitchenprint.ERR"));
        test::writeBytes(gIniFile, "[PARAM]\r\nVXMSG=msg.db\r\n");
    }
    void TearDown() override {
        // gMsgCN is process-wide, so it is closed here, before env is destroyed and before the
        // next test starts.
        gMsgCN.reset();
        os::setProgramPathForTesting({});
    }
    test::TestEnv env;
};

TEST_F(InitMsgDBTest, MissingFileShowsTheInformationBox) {
    // Overwrites the ini file from SetUp. Without a VXMSG key the name falls back to VXMSG.MDB
    // beside the program.
    test::writeBytes(gIniFile, "[PARAM]\r\n");
    EXPECT_FALSE(InitMsgDB());
    const QString path = QDir::toNativeSeparators(env.path(QStringLiteral("VXMSG.MDB")));
    ASSERT_EQ(env.notifier.boxes.size(), 1u);
    EXPECT_EQ(env.notifier.boxes[0].prompt, QStringLiteral("Error Open MSGDB:") + path);
    EXPECT_EQ(env.notifier.boxes[0].buttons, mb::OKOnly | mb::Information);
    EXPECT_EQ(env.notifier.boxes[0].title, os::programTitle());
}

TEST_F(InitMsgDBTest, SQLiteFileIsHeldOpenReadOnly) {
    {
        // The inner block closes the writing connection before the file is renamed to the name the
        // ini file gives.
        test::TestDatabase db(test::DbKind::SQLite, env.dir());
        db::Connection cn;
        cn.open(db.connString());
        cn.execute(QStringLiteral("Create Table Msg (MsgID VARCHAR(30), Msg VARCHAR(200))"));
    }
    QFile::rename(env.path(QStringLiteral("pos.db")), env.path(QStringLiteral("msg.db")));
    EXPECT_TRUE(InitMsgDB());
    ASSERT_TRUE(gMsgCN && gMsgCN->isOpen());
    // The table is empty, so no rows is the right answer; the point is that reading with a
    // parameter works.
    EXPECT_EQ(gMsgCN->query(QStringLiteral("Select * From Msg Where MsgID = ?"), {QStringLiteral("1")}).recordCount(), 0);
    // The same connection refuses to write, which shows that it was opened read-only.
    EXPECT_THROW(gMsgCN->execute(QStringLiteral("Insert Into Msg (MsgID) Values ('1')")), Error);
    EXPECT_TRUE(env.notifier.boxes.empty());
}

TEST_F(InitMsgDBTest, JetFileIsRecordedWithoutABox) {
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end. Counted out, it is 4 bytes, 15 letters and blanks, and a closing zero.
    test::writeBytes(env.path(QStringLiteral("msg.db")), QByteArray("\0\1\0\0Standard Jet DB\0", 20));
    EXPECT_FALSE(InitMsgDB());
    EXPECT_TRUE(env.notifier.boxes.empty());
    EXPECT_TRUE(text::fromAnsi(test::readBytes(gErrFile)).contains(QStringLiteral("處理程序: (InitMsgDB)")));
    // Unlike ConnectADO, a failed InitMsgDB leaves no connection object behind.
    EXPECT_FALSE(gMsgCN);
}

}  // namespace
}  // namespace kp
