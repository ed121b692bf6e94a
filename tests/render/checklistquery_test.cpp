// The item query of each sort mode and of the second station's prefix, on
// every database kind: which rows a check list lists, and in what order.

#include "checklistlines.h"

#include "foundation/globals.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <tuple>

using namespace kp;
using kp::test::bodyOf;
using kp::test::checkItem;
using kp::test::DbKind;
using kp::test::styledLines;
using kp::test::TicketWorld;

namespace {

class CheckListQuery : public ::testing::TestWithParam<DbKind> {
protected:
    void SetUp() override {
        KP_REQUIRE_DB_KIND(GetParam());
        CustApp.clear();
        HideCheckNo.clear();
    }
};

// One order: a round of two kitchen departments with a bar row, a held-back
// "^" row, a duplicate, a "補單" row and an "AK" row; and a later round.
void queryFixture(TicketWorld& t) {
    t.header();
    const auto row = [&](const char* name, const char* dept, const char* store, int typeNo, const char* code,
                         QVariantMap more = {}) {
        QVariantMap v{{"RefKPType", dept}, {"StoreID", store}, {"TypeNo", typeNo}, {"ItemCode", code}};
        for (auto it = more.begin(); it != more.end(); ++it) v[it.key()] = it.value();
        checkItem(t, name, 1, 100, v);
    };
    row("Beef", "KHOT", "02", 3, "I3");
    row("Tea", "KCOLD", "01", 2, "I2");
    row("Beer", "BAR", "01", 5, "I5");
    row("^Egg", "KHOT", "02", 7, "I7");
    row("Beef", "KHOT", "02", 3, "I3");
    row("Soup", "KHOT", "02", 4, "I4", {{"KPort", "補單"}});
    row("Salad", "AK", "01", 1, "I1");
    row("Rice", "KHOT", "02", 6, "I6", {{"OrderTime", "12:30:00"}});
    for (auto [no, name, itemNo] : {std::tuple{3, "Beef", "B"}, {2, "Tea", "A"}, {5, "Beer", "F"}, {7, "^Egg", "G"},
                                    {4, "Soup", "D"}, {1, "Salad", "C"}, {6, "Rice", "E"}})
        t.insert("MENUITEM", {{"TypeNo", no}, {"ItemName", name}, {"ItemNo", itemNo}});
}

// "name|quantity" of each printed item row; "rule" for a group rule.
QStringList listed(const TicketWorld& t) {
    QStringList out;
    for (const QString& l : bodyOf(styledLines(t.dump()))) {
        if (l == QStringLiteral("line")) {
            out << QStringLiteral("rule");
            continue;
        }
        const QStringList cells = l.section(u' ', 4).split(u'|');
        out << cells.value(0) + u'|' + cells.value(1);
    }
    return out;
}

}  // namespace

TEST_P(CheckListQuery, SortModes) {
    struct Case {
        QString mode;
        QString time;
        char entry;  // 'K' standard, 'W' older, 'M' MELVO
        QStringList rows;
    };
    const QString r = QStringLiteral("rule");
    const Case cases[] = {
        {"", "12:00:00", 'K', {"Beef|1", "Tea|1", "Beef|1", "Salad|1"}},
        {"Y", "12:00:00", 'K', {r, "Salad|1", "Tea|1", r, "Beef|2", "Soup|1"}},
        {"S", "12:00:00", 'K', {r, "Salad|1", "Tea|1", r, "Beef|1", "Beef|1", "Soup|1"}},
        {"T", "12:00:00", 'K', {"Salad|1", "Tea|1", "Beef|1", "Beef|1", "Soup|1"}},
        {"II", "12:00:00", 'K', {"Salad|1", "Tea|1", "Beef|2", "Soup|1"}},
        {"II", "12:00:00", 'M', {"Beef|2", "Salad|1", "Soup|1", "Tea|1"}},
        {"NAME", "12:00:00", 'K', {"Beef|2", "Salad|1", "Soup|1", "Tea|1"}},
        {"II", "12:00:00", 'W', {"Beef|1", "Tea|1", "Beef|1", "Salad|1"}},
        {"", "", 'K', {"Beef|1", "Tea|1", "Beer|1", "^Egg|1", "Beef|1", "Soup|1", "Salad|1", "Rice|1"}},
        {"Y", "", 'K', {r, "Salad|1", "Tea|1", r, "Beef|2", "Soup|1", "Rice|1"}},
        {"S", "", 'W', {r, "Salad|1", "Tea|1", r, "Beef|1", "Beef|1", "Soup|1", "Rice|1"}},
        {"T", "", 'K', {"Salad|1", "Tea|1", "Beef|1", "Beef|1", "Soup|1", "Rice|1"}},
        {"II", "", 'K', {"Salad|1", "Tea|1", "Beef|2", "Soup|1", "Rice|1"}},
        {"NAME", "", 'K', {"Beef|2", "Rice|1", "Salad|1", "Soup|1", "Tea|1"}},
        {"NAME", "", 'W', {"Beef|1", "Tea|1", "Beer|1", "^Egg|1", "Beef|1", "Soup|1", "Salad|1", "Rice|1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.mode + " at '" + c.time + "' by " + QLatin1Char(c.entry)).toStdString());
        TicketWorld t(GetParam());
        CustApp = c.entry == 'M' ? QStringLiteral("MELVO") : QString();
        t.registry("chkKListNoAmt", "Y");
        if (!c.mode.isEmpty()) t.param("KPSortByType", c.mode);
        queryFixture(t);
        const bool printed = c.entry == 'W' ? t.w->Print_KList_WK(t.orderPID, c.time, QStringLiteral("K1"))
                                            : t.w->Print_KList(t.orderPID, c.time, QStringLiteral("K1"));
        ASSERT_TRUE(printed) << t.errorLog().toStdString();
        EXPECT_EQ(listed(t), c.rows);
        // Only the standard list writes the grouped statement, with its values.
        EXPECT_EQ(t.textLog().contains(QRegularExpression("'A5-0031'.*Group by i.itemcode")),
                  c.mode == "II" && c.entry == 'K');
        EXPECT_EQ(t.errorLog(), "");
    }
    CustApp.clear();
}

// The second station lists the departments that begin with its prefix; the
// prefix is one bound pattern, so "%" and "_" in it are pattern characters
// and a quote is itself.
TEST_P(CheckListQuery, SecondStationPrefix) {
    struct Case {
        QString prefix;
        QString mode;
        QString time;
        QStringList rows;
    };
    const Case cases[] = {
        {"K2", "", "12:00:00", {"K2|1", "K21|1", "K2A|1"}},
        {"K", "", "12:00:00", {"K|1", "K2|1", "K21|1", "K2A|1", "K3|1", "KA|1", "K'1|1"}},
        {"", "", "12:00:00", {"K|1", "K2|1", "K21|1", "K2A|1", "K3|1", "KA|1", "AK|1", "TK|1", "K'1|1"}},
        {"K'", "", "12:00:00", {"K'1|1"}},
        {"  K2", "", "12:00:00", {"K2|1", "K21|1", "K2A|1"}},
        {"K_", "", "12:00:00", {"K2|1", "K21|1", "K2A|1", "K3|1", "KA|1", "K'1|1"}},
        {"K2", "", "", {"K|1", "K2|1", "K21|1", "K2A|1", "K3|1", "KA|1", "AK|1", "TK|1", "K'1|1", "none|1"}},
        {"K2", "T", "", {"K2|1", "K21|1", "K2A|1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(("'" + c.prefix + "' " + c.mode + " at '" + c.time + "'").toStdString());
        TicketWorld t(GetParam());
        t.registry("chkKListNoAmt", "Y");
        if (!c.mode.isEmpty()) t.param("KPSortByType", c.mode);
        t.header();
        for (const char* dept : {"K", "K2", "K21", "K2A", "K3", "KA", "AK", "TK", "K'1"})
            checkItem(t, QString::fromUtf8(dept), 1, 100, {{"RefKPType", dept}, {"TypeNo", 1}});
        checkItem(t, "none", 1, 100, {{"RefKPType", QVariant()}, {"TypeNo", 1}});
        ASSERT_TRUE(t.w->Print_KList2(t.orderPID, c.time, "K1", c.prefix)) << t.errorLog().toStdString();
        // Every row is of one store: the station's group rule comes first.
        EXPECT_EQ(listed(t), QStringList{"rule"} + c.rows);
    }
    // The two stations number their lists apart.
    TicketWorld t(GetParam());
    t.header();
    checkItem(t, "牛肉麵", 1, 120, {{"RefKPType", "K2"}});
    ASSERT_TRUE(t.w->Print_KList2(t.orderPID, t.orderTime, "K1", "K2"));
    ASSERT_TRUE(t.w->Print_KList2(t.orderPID, t.orderTime, "K1", "K2"));
    ASSERT_TRUE(t.w->Print_KList(t.orderPID, t.orderTime, QStringLiteral("K1")));
    EXPECT_EQ(t.value("SELECT NoNext FROM xxNO WHERE NoCode = 'KL2'"), "3");
    EXPECT_EQ(t.value("SELECT NoNext FROM xxNO WHERE NoCode = 'KL'"), "2");
    EXPECT_EQ(styledLines(t.dump()).value(1), "black Arial 10  單 號: 0001     POS: " + POSID);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CheckListQuery, ::testing::ValuesIn(kp::test::allDbKinds()), kp::test::dbKindName);
