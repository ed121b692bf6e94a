/*
 * Runs InitDO3 on a test database and checks what it leaves behind: the global settings, the rows
 * of xxPARAM, the stored settings, the log, and the messages it gives. A test arranges rows and
 * settings, calls run(), and then reads the globals. These globals outlive a run and a test, so a
 * test that wants to see a value assigned first puts in another one or compares two runs. Messages
 * arrive on two ways that are checked apart: the callback fills notices, while error and repair
 * boxes go to env.notifier.
 */
#include "foundation/productparams.h"

#include "foundation/globals.h"
#include "platform/os/ports.h"
#include "platform/settings/registry.h"
#include "platform/text/cp950.h"
#include "posdb.h"
#include "qtprint.h"
#include "support/testenv.h"

#include <QFile>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace kp {
namespace {

// One call of the callback handed to InitDO3; boxes shown through the notifier do not appear here.
struct Notice {
    QString message;
    QString caption;
};

class ProductParams : public ::testing::Test {
protected:
    void SetUp() override {
        // The log paths are set before the database is opened, so an error while connecting is
        // already written to the test's own folder.
        gLogFile = env.path(QStringLiteral("kitchenprint.LOG"));
        gErrFile = env.path(QStringLiteral("kitchenprint.ERR"));
        CustName = QStringLiteral("好味道");
        db = test::PosDb::sqlite(env.dir());
    }
    // A plain INSERT; to change a row that exists, the tests use an UPDATE or empty the table
    // first.
    void param(const QString& id, const QString& value) {
        db->exec(QStringLiteral("INSERT INTO xxPARAM (ParamID, ParamValue) VALUES (?, ?)"), {id, value});
    }
    // Gives an empty text both for a missing row and for an empty value; where the difference
    // matters a test has to count rows.
    QString stored(const QString& id) {
        return db->value(QStringLiteral("SELECT ParamValue FROM xxPARAM WHERE ParamID = ?"), {id});
    }
    // May be called several times in a test. The notices add up over the runs, so a test clears
    // them before it counts again.
    void run() {
        InitDO3([this](const QString& m, const QString& c) { notices.push_back({m, c}); });
    }
    QString log() { return text::fromAnsi(test::readBytes(gLogFile)); }

    test::TestEnv env;  // today is 2024/03/07 on its clock
    // Declared after env and therefore destroyed before it, so the connection is closed while the
    // environment still stands.
    std::unique_ptr<test::PosDb> db;
    std::vector<Notice> notices;
};

// The rows cover one transform each, and the parameters without a row show the defaults. InitDO3
// is then run a second time to show that it reads the table afresh.
TEST_F(ProductParams, ParameterTableWithDefaultsAndTransforms) {
    param(QStringLiteral("OPDATE"), QStringLiteral("2024/03/01"));
    param(QStringLiteral("HideTimeMark"), QStringLiteral("y"));      // upper-cased
    param(QStringLiteral("KPFontSize"), QStringLiteral("16.5pt"));   // leading number
    param(QStringLiteral("FreeDrinkSet"), QStringLiteral("abc"));    // no number: 0
    param(QStringLiteral("ReturnPassword"), QStringLiteral(" pw "));  // trimmed
    param(QStringLiteral("CalAmtMode"), QStringLiteral("x"));        // as stored
    param(QStringLiteral("TakeOutPriceType"), QStringLiteral("7"));  // not 2 or 3: 1
    param(QStringLiteral("CustApp"), QStringLiteral(""));            // empty: default
    param(QStringLiteral("StoreID"), QStringLiteral("S01"));
    run();

    EXPECT_EQ(HideTimeMark, QStringLiteral("Y"));
    EXPECT_EQ(KPFontSize, 16.5);
    EXPECT_EQ(FreeDrinkSet, 0);
    EXPECT_EQ(ReturnPassword, QStringLiteral("pw"));
    EXPECT_EQ(CalAmtMode, QStringLiteral("x"));
    EXPECT_EQ(TakeOutPriceType, QStringLiteral("1"));
    EXPECT_EQ(CustApp, QString());
    EXPECT_EQ(StoreID, QStringLiteral("S01"));
    // Missing rows: their defaults.
    EXPECT_EQ(KPPrintItemCode, QStringLiteral("N"));
    EXPECT_EQ(KPSplitS1item, QStringLiteral("N"));
    EXPECT_EQ(KPPrintPrice, QString());
    // This default is not a fixed text but the value of another global.
    EXPECT_EQ(SlipRemark, CorpName);
    EXPECT_EQ(BakPath, QStringLiteral("C:\\RU35_SD"));
    EXPECT_EQ(HelpDeskCode, QStringLiteral("R25"));
    // One stored date fills two globals, with slashes and as eight digits.
    EXPECT_EQ(gOPDate, QStringLiteral("2024/03/01"));
    EXPECT_EQ(gOPDateYMD, QStringLiteral("20240301"));
    EXPECT_TRUE(notices.empty());
    EXPECT_TRUE(env.notifier.boxes.empty());

    db->exec(QStringLiteral("UPDATE xxPARAM SET ParamValue = '3' WHERE ParamID = 'TakeOutPriceType'"));
    // The code comes from the Remark column, not from the value, and only its first four
    // characters count: "R3099x" gives "R309". Without the row it was "R25" above.
    db->exec(QStringLiteral("INSERT INTO xxPARAM (ParamID, ParamValue, Remark) VALUES ('.HelpDesk0800', '', 'R3099x')"));
    run();
    EXPECT_EQ(TakeOutPriceType, QStringLiteral("3"));
    EXPECT_EQ(HelpDeskCode, QStringLiteral("R309"));
}

// A text that is no date is replaced by today's date, both in the globals and in the table. A date
// in another notation is only normalised in the globals. The accepted cases all name the clock's
// own day, so it is the stored text, the box and the log that tell the two outcomes apart.
TEST_F(ProductParams, BusinessDateRepairedOnlyWhenNotADate) {
    struct Case {
        // No value means that the row is missing, which is a different case from a row with an
        // empty text.
        std::optional<QString> stored;
        bool repaired;
    };
    const Case cases[] = {{std::nullopt, true},
                          {QStringLiteral(""), true},
                          {QStringLiteral("abc"), true},
                          {QStringLiteral("2024/02/30"), true},
                          {QStringLiteral("2024-03-07"), false},
                          {QStringLiteral("2024.3.7"), false},
                          {QStringLiteral("2024/3/7 10:30"), false}};
    for (const Case& c : cases) {
        const std::string name = c.stored ? c.stored->toStdString() : "missing";
        db->exec(QStringLiteral("DELETE FROM xxPARAM"));
        if (c.stored) param(QStringLiteral("OPDATE"), *c.stored);
        // Boxes, log and date are reset for each case; otherwise the result of the case before
        // could satisfy the checks.
        env.notifier.boxes.clear();
        QFile::remove(gLogFile);
        gOPDate.clear();
        run();
        EXPECT_EQ(gOPDate, QStringLiteral("2024/03/07")) << name;
        EXPECT_EQ(gOPDateYMD, QStringLiteral("20240307")) << name;
        if (c.repaired) {
            EXPECT_EQ(stored(QStringLiteral("OPDATE")), QStringLiteral("2024/03/07")) << name;
            ASSERT_EQ(env.notifier.boxes.size(), 1u) << name;
            const QString text = QStringLiteral("營業日期設定錯誤\r\n重設為: 2024/03/07");
            EXPECT_EQ(env.notifier.boxes[0].prompt, text);
            EXPECT_EQ(env.notifier.boxes[0].buttons, mb::Exclamation | mb::OKOnly);
            EXPECT_TRUE(log().contains(text)) << name;
        } else {
            EXPECT_EQ(stored(QStringLiteral("OPDATE")), *c.stored) << name;  // the table keeps its text
            EXPECT_TRUE(env.notifier.boxes.empty()) << name;
        }
    }
}

TEST_F(ProductParams, UnreadableParameterTableLeavesDefaultsAndSkipsUpgrades) {
    // This table lacks the oldvipno column, so an upgrade that did run would leave a visible trace
    // in it.
    db->exec(QStringLiteral("CREATE TABLE vippointi (vipno VARCHAR(15))"));
    db->exec(QStringLiteral("DROP TABLE xxPARAM"));
    // Wrong values go in first, to show that the defaults are assigned even though the table
    // cannot be read.
    KPFontSize = 0;
    HideTimeMark.clear();
    run();
    EXPECT_EQ(KPFontSize, 14);
    EXPECT_EQ(HideTimeMark, QStringLiteral("N"));
    EXPECT_EQ(KPPrintItemCode, QStringLiteral("N"));
    EXPECT_EQ(KPSplitS1item, QStringLiteral("N"));
    EXPECT_EQ(KPSplitS2item, QStringLiteral("N"));
    EXPECT_EQ(CustApp, QString());
    EXPECT_EQ(gOPDate, QStringLiteral("2024/03/07"));
    EXPECT_EQ(gOPDateYMD, QStringLiteral("20240307"));
    const QString errors = text::fromAnsi(test::readBytes(gErrFile));
    EXPECT_TRUE(errors.contains(QStringLiteral("處理程序: (getParamValue)")));
    EXPECT_TRUE(errors.contains(QStringLiteral("處理程序: (fdDO3_InitDO3)")));
    // Two procedures have written error records, but the user sees a single box, the one of
    // fdDO3_InitDO3.
    ASSERT_EQ(env.notifier.boxes.size(), 1u);
    EXPECT_TRUE(env.notifier.boxes[0].prompt.contains(QStringLiteral("fdDO3_InitDO3")));
    // No upgrade ran: the column was not added.
    EXPECT_ANY_THROW(db->value(QStringLiteral("SELECT oldvipno FROM vippointi")));
}

// The first run finds no stored POSID, takes "WS01" and saves it. The second run finds "WS07" and
// keeps it, so the fallback does not overwrite a stored id.
TEST_F(ProductParams, PosIdWrittenBackOnceWhenEmpty) {
    run();
    EXPECT_EQ(POSID, QStringLiteral("WS01"));
    EXPECT_EQ(settings::GetSetting(QStringLiteral("DO3"), QStringLiteral("SYS"), QStringLiteral("POSID")),
              QStringLiteral("WS01"));
    settings::SaveSetting(QStringLiteral("DO3"), QStringLiteral("SYS"), QStringLiteral("POSID"), QStringLiteral("WS07"));
    run();
    EXPECT_EQ(POSID, QStringLiteral("WS07"));
}

// A pseudo-terminal stands in for the customer display's serial port, so the
// line speed the loader sets can be read back.
class Pty {
public:
    Pty() {
        // The other end can be opened only after both grantpt and unlockpt have succeeded. If a
        // step fails, path_ stays empty and the test stops at its first check.
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) path_ = QString::fromLocal8Bit(ptsname(master_));
    }
    ~Pty() {
        if (master_ >= 0) ::close(master_);
    }
    const QString& path() const { return path_; }
    speed_t speed() const {
        // Opened afresh for each reading; the line keeps its settings in between because master_
        // stays open. O_NOCTTY keeps the terminal from becoming the controlling one of the test
        // process.
        const int fd = ::open(path_.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        // Zeroed first, so that a failed read gives B0, a speed the test does not expect from the
        // line.
        termios tio{};
        tcgetattr(fd, &tio);
        ::close(fd);
        return cfgetospeed(&tio);
    }

private:
    int master_ = -1;
    QString path_;
};

// The type is trimmed and picks the speed: 2400 for LED8N, 9600 for VFD. SCREEN needs no line and
// replaces the port name by its own. If either type or port is empty, both end up empty. A port
// that cannot be opened keeps its settings and is only logged.
TEST_F(ProductParams, CustomerDisplayRules) {
    Pty pty;
    ASSERT_FALSE(pty.path().isEmpty());
    // COM names are looked up in these settings, which lets COM1 lead to the pseudo-terminal and
    // COM7 to a path that does not exist.
    settings::SaveSetting(QStringLiteral("kitchenprint"), QStringLiteral("Ports"), QStringLiteral("COM1"), pty.path());
    settings::SaveSetting(QStringLiteral("kitchenprint"), QStringLiteral("Ports"), QStringLiteral("COM7"),
                          env.path(QStringLiteral("no/such/device")));
    struct Case {
        QString type, port;
        QString expectType, expectPort;
        speed_t speed;  // B0: the port is not touched
        bool unopenable;
    };
    const Case cases[] = {
        {QStringLiteral(" LED8N "), QStringLiteral("COM1"), QStringLiteral("LED8N"), QStringLiteral("COM1"), B2400, false},
        {QStringLiteral("VFD"), QStringLiteral("COM1"), QStringLiteral("VFD"), QStringLiteral("COM1"), B9600, false},
        {QStringLiteral("SCREEN"), QStringLiteral("COM1"), QStringLiteral("SCREEN"), QStringLiteral("SCREEN"), B0, false},
        {QString(), QStringLiteral("COM1"), QString(), QString(), B0, false},
        {QStringLiteral("LED8N"), QString(), QString(), QString(), B0, false},
        {QStringLiteral("LED8N"), QStringLiteral("COM7"), QStringLiteral("LED8N"), QStringLiteral("COM7"), B0, true},
    };
    for (const Case& c : cases) {
        const std::string name = (c.type + u'/' + c.port).toStdString();
        settings::SaveSetting(QStringLiteral("DO3"), QStringLiteral("CD"), QStringLiteral("CDtype"), c.type);
        settings::SaveSetting(QStringLiteral("DO3"), QStringLiteral("CD"), QStringLiteral("CDport"), c.port);
        // Put the line at a speed neither rule sets, to see whether it was touched.
        ASSERT_TRUE(os::setSerialLine(pty.path(), 4800));
        QFile::remove(gLogFile);
        run();
        EXPECT_EQ(CDtype, c.expectType) << name;
        EXPECT_EQ(CDport, c.expectPort) << name;
        // For B0 the line must still be at the 4800 set above, which shows that InitDO3 left it
        // alone.
        EXPECT_EQ(pty.speed(), c.speed == B0 ? B4800 : c.speed) << name;
        EXPECT_EQ(log().contains(QStringLiteral("CD連接埠:COM7無法開啟")), c.unopenable) << name;
    }
}

// "ML01" is shortened to "ML" and switches UseInvE on, in the global and in the table, while its
// missing folder causes a notice. "CHT01" stays whole and switches UseInvE off again.
TEST_F(ProductParams, EInvoiceAndPayTypeNotices) {
    settings::SaveSetting(QStringLiteral("DO3"), QStringLiteral("IP"), QStringLiteral("InvPrintType"), QStringLiteral("ML01"));
    run();
    EXPECT_EQ(InvE, QStringLiteral("ML"));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].message,
              QStringLiteral("盟立電子發票資料夾C:\\551vuv\\green_inv_tran\\InvoiceData\\Receiver找不到!"));
    EXPECT_EQ(notices[0].caption, QStringLiteral("訊息視窗"));
    EXPECT_EQ(stored(QStringLiteral("UseInvE")), QStringLiteral("Y"));
    EXPECT_EQ(UseInvE, QStringLiteral("Y"));

    notices.clear();
    settings::SaveSetting(QStringLiteral("DO3"), QStringLiteral("IP"), QStringLiteral("InvPrintType"), QStringLiteral("CHT01"));
    db->exec(QStringLiteral("INSERT INTO xxCODE (CodeType, Code, Dscp) VALUES ('PayType', '5', '悠遊卡')"));
    run();
    EXPECT_EQ(InvE, QStringLiteral("CHT01"));
    EXPECT_EQ(UseInvE, QString());
    // Counts the row because stored() could not tell an emptied value from a deleted row: the row
    // has to remain, with nothing in it.
    EXPECT_TRUE(db->value(QStringLiteral("SELECT COUNT(*) FROM xxPARAM WHERE ParamID = 'UseInvE' AND "
                                         "(ParamValue IS NULL OR ParamValue = '')")) == QStringLiteral("1"));
    // The code 5 is outside the 1 to 4 the notice asks for, but it is taken over all the same; the
    // notice only warns.
    EXPECT_EQ(StoredValuePayType, QStringLiteral("5"));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].message, QStringLiteral("悠遊卡付款別設定錯誤!\r\n需設為1/2/3/4(主要付款別)"));
    EXPECT_EQ(notices[0].caption, QString());
}

// Creates the tables in their narrow form, lets InitDO3 upgrade them and then uses what the
// upgrade should have added. The tables must not exist beforehand, and the function works on the
// connection that is open as gCN.
void expectUpgrades(test::PosDb& db, bool vipTableExists) {
    const bool pg = gDBType == QStringLiteral("PG_SQL");
    db.exec(QStringLiteral("CREATE TABLE MATLIST (MatNo VARCHAR(10), MatType VARCHAR(5))"));
    db.exec(QStringLiteral("CREATE TABLE vcardlog (cardno VARCHAR(10))"));
    if (vipTableExists) db.exec(QStringLiteral("CREATE TABLE vippointi (vipno VARCHAR(15))"));
    InitDO3([](const QString&, const QString&) {});
    if (vipTableExists) {
        db.exec(QStringLiteral("INSERT INTO vippointi (vipno, oldvipno) VALUES ('V1', '123456789012345')"));
        EXPECT_EQ(db.value(QStringLiteral("SELECT oldvipno FROM vippointi")), QStringLiteral("123456789012345"));
    } else {
        // The upgrade adds a column to an existing table but does not create the table when it is
        // missing.
        EXPECT_ANY_THROW(db.value(QStringLiteral("SELECT * FROM vippointi")));
    }
    // SQLite does not enforce the length of a VARCHAR, so the widths are tested on PostgreSQL
    // alone. There the 20 characters would not fit the original MatType of 5, nor the 30 digits
    // the cardno of 10.
    if (pg) {
        // The PostgreSQL forms widened the columns.
        db.exec(QStringLiteral("INSERT INTO MATLIST (MatType) VALUES (?)"), {QString(20, u'x')});
        db.exec(QStringLiteral("INSERT INTO vcardlog (cardno) VALUES (?)"), {QString(30, u'9')});
        // PostgreSQL folds unquoted names to lower case, so the catalogue has to be asked for
        // "matlist" and "mattype".
        EXPECT_EQ(db.value(QStringLiteral("SELECT character_maximum_length FROM information_schema.columns "
                                          "WHERE table_name = 'matlist' AND column_name = 'mattype'")),
                  QStringLiteral("20"));
    }
}

TEST_F(ProductParams, SchemaUpgradesOnSQLite) { expectUpgrades(*db, true); }

TEST(ProductParamsPostgres, SchemaUpgrades) {
    KP_REQUIRE_DB_KIND(test::DbKind::PostgreSQL);
    test::TestEnv env;
    gLogFile = env.path(QStringLiteral("kitchenprint.LOG"));
    gErrFile = env.path(QStringLiteral("kitchenprint.ERR"));
    for (bool vip : {true, false}) {
        // Opened anew in each pass, because expectUpgrades creates its tables and would fail on
        // those of the pass before.
        test::PosDb db(test::DbKind::PostgreSQL, env.dir());
        ASSERT_EQ(gDBType, QStringLiteral("PG_SQL"));
        // Stored with dashes and expected with slashes below, so the date is normalised on this
        // database as well.
        db.exec(QStringLiteral("INSERT INTO xxPARAM (ParamID, ParamValue) VALUES ('OPDATE', '2024-03-05')"));
        db.exec(QStringLiteral("INSERT INTO xxPARAM (ParamID, ParamValue) VALUES ('KPFontSize', '18')"));
        expectUpgrades(db, vip);
        EXPECT_EQ(gOPDate, QStringLiteral("2024/03/05"));
        EXPECT_EQ(KPFontSize, 18);
    }
}

}  // namespace
}  // namespace kp
