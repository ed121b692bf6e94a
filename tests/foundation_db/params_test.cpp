// Parameters, codes and activity rows on every database kind.

#include "dbglobals.h"
#include "foundation/params.h"

#include <functional>

namespace kp {
namespace {

using ParamsTest = test::GlobalDbTest;

// getParamValue answers in two ways that move separately. A row whose value is NULL or empty
// returns false and still overwrites v with an empty string, while a missing row returns false and
// leaves v untouched.
TEST_P(ParamsTest, GetParamValueFoundEmptyAndMissing) {
    for (const auto& [id, value] : std::initializer_list<std::pair<const char*, QVariant>>{
             {"OPDATE", QStringLiteral("2024/01/01")}, {"NULLV", QVariant()}, {"EMPTYV", QStringLiteral("")},
             {"BLANK", QStringLiteral("  ")}})
        gCN->execute(QStringLiteral("Insert Into xxPARAM (ParamID, ParamValue) Values (?, ?)"),
                     {QString::fromUtf8(id), value});
    // The id is trimmed before the lookup, so " OPDATE " finds OPDATE. The stored value is not:
    // BLANK comes back as its two spaces and counts as found, because blanks are not the same as
    // empty here.
    const struct {
        const char* id;
        bool found;
        const char* value;
    } cases[] = {
        {"OPDATE", true, "2024/01/01"}, {" OPDATE ", true, "2024/01/01"}, {"NoSuch", false, "kept"},
        {"NULLV", false, ""},           {"EMPTYV", false, ""},            {"BLANK", true, "  "},
        // PostgreSQL compares upper-cased; SQLite by its own rule.
        {"opdate", !sqlite(), sqlite() ? "kept" : "2024/01/01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // A fresh marker for each case, so that an output left alone can be told from one set to
        // empty.
        QString v = QStringLiteral("kept");
        EXPECT_EQ(getParamValue(QString::fromUtf8(c.id), v), c.found);
        EXPECT_EQ(v, QString::fromUtf8(c.value));
    }
    // A missing or empty parameter is an ordinary answer: none of the seven lookups may leave
    // anything in errors().
    EXPECT_EQ(errors(), QString());
}

TEST_P(ParamsTest, SetParamValueUpdatesOrInserts) {
    // The value is stored trimmed, and its apostrophe must survive the trip into the database and
    // back: " it's " is read again as "it's".
    ASSERT_TRUE(SetParamValue(QStringLiteral("NEWP"), QStringLiteral(" it's ")));
    db::Recordset rs = rows(QStringLiteral("Select * From xxPARAM Where ParamID = 'NEWP'"));
    EXPECT_EQ(rs.field(QStringLiteral("ParamValue")).text(), QStringLiteral("it's"));
    // The insert path stamps FileDate; the update path below stamps UpdDate, so the two columns
    // show which path a row has been through.
    EXPECT_FALSE(rs.field(QStringLiteral("FileDate")).isNull());

    // The same id again must take the update path. A second insert would show up as a record count
    // of 2.
    ASSERT_TRUE(SetParamValue(QStringLiteral("NEWP"), QStringLiteral("2")));
    rs = rows(QStringLiteral("Select * From xxPARAM Where ParamID = 'NEWP'"));
    EXPECT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.field(QStringLiteral("ParamValue")).text(), QStringLiteral("2"));
    EXPECT_FALSE(rs.field(QStringLiteral("UpdDate")).isNull());
    EXPECT_EQ(gRecordsAffected, 1);
}

TEST_P(ParamsTest, SetParamValueOnPostgresMatchesTheIdUpperCased) {
    // The row is put in directly, with its id in upper case, so that the helper's own handling of
    // the id plays no part in the seed.
    gCN->execute(QStringLiteral("Insert Into xxPARAM (ParamID, ParamValue) Values ('OPDATE', '2024/01/01')"));
    ASSERT_TRUE(SetParamValue(QStringLiteral("opdate"), QStringLiteral("2024/02/02")));
    const db::Recordset rs = rows(QStringLiteral("Select ParamID, ParamValue From xxPARAM Order By ParamID"));
    if (sqlite()) {  // the database's own comparison: a second row
        EXPECT_EQ(rs.recordCount(), 2);
        return;
    }
    ASSERT_EQ(rs.recordCount(), 1);
    // The update changes the value and leaves the stored id as it was: passing "opdate" does not
    // rename OPDATE.
    EXPECT_EQ(rs.field(0).text(), QStringLiteral("OPDATE"));
    EXPECT_EQ(rs.field(1).text(), QStringLiteral("2024/02/02"));
}

TEST_P(ParamsTest, GetCodeDscpFindsTheCode) {
    gCN->execute(QStringLiteral("Insert Into xxCODE (CodeType, Code, Dscp, Remark) Values ('KPTYPE', 'K1', ?, 'RED')"),
                 {QStringLiteral("熱炒")});
    gCN->execute(QStringLiteral("Insert Into xxCODE (CodeType, Code) Values ('KPTYPE', 'K2')"));
    // K2 was inserted without Dscp and Remark, so both are NULL. Unlike getParamValue, a row with
    // nothing in it still counts as found, and both outputs become empty. Case is forgiven for the
    // type alone: "kptype" finds K1 except on SQLite, but "k1" is missed on every kind. On a miss
    // both outputs keep what the caller had in them.
    const struct {
        const char* type;
        const char* code;
        bool found;
        const char* dscp;
        const char* remark;
    } cases[] = {
        {"KPTYPE", "K1", true, "熱炒", "RED"},
        {"KPTYPE", "K2", true, "", ""},
        {"KPTYPE", "K9", false, "kept", "kept"},
        {"kptype", "K1", !sqlite(), sqlite() ? "kept" : "熱炒", sqlite() ? "kept" : "RED"},
        {"KPTYPE", "k1", false, "kept", "kept"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "/" + c.code);
        QString dscp = QStringLiteral("kept");
        QString remark = QStringLiteral("kept");
        EXPECT_EQ(getCodeDscp(QString::fromUtf8(c.type), QString::fromUtf8(c.code), dscp, &remark), c.found);
        EXPECT_EQ(dscp, QString::fromUtf8(c.dscp));
        EXPECT_EQ(remark, QString::fromUtf8(c.remark));
    }
    // An unknown code is not an error for the user to see, so the misses above raise no box.
    EXPECT_TRUE(env.notifier.boxes.empty());
}

TEST_P(ParamsTest, WriteAPLogAppendsOneRow) {
    // The first call leaves out the remark, which must end as NULL and not as an empty string; the
    // second passes one. The message is trimmed at its ends, with its inner quotes kept.
    WriteAPLog(QStringLiteral("Galdrum"), QStringLiteral("補印菜條"), QStringLiteral("  he said 'hi'  "));
    WriteAPLog(QStringLiteral("Galdrum"), QStringLiteral("X"), QStringLiteral("m"), QStringLiteral("r"));
    const db::Recordset rs = rows(QStringLiteral("Select * From xxAPLOG Order By RNo"));
    ASSERT_EQ(rs.recordCount(), 2);
    // The caller passes neither user nor workstation; WriteAPLog fills in both itself.
    EXPECT_EQ(rs.field(QStringLiteral("UserID")).text(), QStringLiteral("U1"));
    EXPECT_EQ(rs.field(QStringLiteral("LoginWS")).text(), QStringLiteral("PC1"));
    EXPECT_EQ(rs.field(QStringLiteral("ActionID")).text(), QStringLiteral("補印菜條"));
    EXPECT_EQ(rs.field(QStringLiteral("LogMsg")).text(), QStringLiteral("he said 'hi'"));
    EXPECT_TRUE(rs.field(QStringLiteral("Remark")).isNull());
    EXPECT_FALSE(rs.field(QStringLiteral("FileDate")).isNull());
    // The copy stands on the first row like rs, so one moveNext reaches the row of the second
    // call.
    db::Recordset second = rs;
    second.moveNext();
    EXPECT_EQ(second.field(QStringLiteral("Remark")).text(), QStringLiteral("r"));
}

TEST_P(ParamsTest, DatabaseErrorsReportAsEachHelperShould) {
    // With the three tables gone each helper's statement fails in the database, which reaches the
    // error path without a fake connection.
    gCN->execute(QStringLiteral("Drop Table xxPARAM"));
    gCN->execute(QStringLiteral("Drop Table xxCODE"));
    gCN->execute(QStringLiteral("Drop Table xxAPLOG"));
    // The box column separates the helpers that tell the user from those that only record the
    // error. WriteAPLog returns nothing, so its lambda returns false to fit the shared signature;
    // for it the check on the result shows no more than that no exception escaped.
    const struct {
        const char* name;
        std::function<bool()> call;
        bool box;
    } cases[] = {
        {"getParamValue", [] { QString v; return getParamValue(QStringLiteral("A"), v); }, false},
        {"SetParamValue", [] { return SetParamValue(QStringLiteral("A"), QStringLiteral("1")); }, true},
        {"getCodeDscp", [] { QString d; return getCodeDscp(QStringLiteral("T"), QStringLiteral("C"), d); }, true},
        {"WriteAPLog", [] { WriteAPLog(QStringLiteral("P"), QStringLiteral("A"), QStringLiteral("M")); return false; },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Boxes pile up over the cases, so each case is measured against the count just before its
        // call.
        const size_t boxes = env.notifier.boxes.size();
        EXPECT_FALSE(c.call());
        EXPECT_TRUE(errors().contains(QStringLiteral("處理程序: (") + QString::fromUtf8(c.name) + u')'));
        EXPECT_EQ(env.notifier.boxes.size(), boxes + (c.box ? 1 : 0));
    }
}

// The TEST_P bodies above run once for each kind listed here; dbKindName supplies the readable
// suffix of the test's name.
INSTANTIATE_TEST_SUITE_P(Kinds, ParamsTest, ::testing::ValuesIn(test::allDbKinds()), test::dbKindName);

}  // namespace
}  // namespace kp
