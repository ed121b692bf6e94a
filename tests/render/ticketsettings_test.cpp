// The ticket renderer's settings: defaults, transforms and the order in
// which the layout is decided.

#include "platform/core/error.h"
#include "render/ticketsettings.h"
#include "support/testenv.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace kp::render;

namespace {

struct Sources {
    QMap<QString, QString> params;    // present values only
    QMap<QString, QString> registry;  // "SECTION/key"
    QString custApp;
    QString custName;
    // Grows with each load() and is not cleared, so a test on positions should load once.
    QStringList order;  // every read, in order

    // The callbacks capture this and read the maps when called, so values changed between two
    // loads are seen by the second one.
    LoadedSettings load() {
        SettingSources s;
        // A missing parameter is reported as nullopt, distinct from one stored empty; the registry
        // callback below has no such distinction and returns an empty string for a missing key.
        s.param = [this](const QString& id) -> std::optional<QString> {
            order << id;
            if (params.contains(id)) return params.value(id);
            return std::nullopt;
        };
        s.registry = [this](const QString& section, const QString& key) {
            order << section + u'/' + key;
            return registry.value(section + u'/' + key);
        };
        s.CustApp = custApp;
        s.CustName = custName;
        // Leaves a marker among the reads, so that the moment the print defaults are applied can
        // be compared with them.
        s.applyPrintDefaults = [this] { order << QStringLiteral("<print defaults>"); };
        return loadTicketSettings(s);
    }
};

}  // namespace

// An unset switch does not come out the same everywhere: chkNoSeqNo and KPItemNoSeqIN become "N",
// while KPFire, PrintOrderAddNo and chkPrintKPremark stay empty. Code that compares with "N" has
// to allow for both.
TEST(TicketSettings, DefaultsWhenNothingIsSet) {
    kp::test::TestEnv env;
    Sources src;
    const LoadedSettings l = src.load();
    const TicketSettings& s = l.settings;
    EXPECT_EQ(l.KPortFORM, "");
    EXPECT_EQ(s.KPortLineWidth, 3680);
    EXPECT_EQ(s.KPItemNoSeqIN, "N");
    EXPECT_EQ(s.PrintOrderAddNo, "");
    EXPECT_EQ(s.KPItemFontSize, 18);
    // 12 holds while chkKListNoAmt is off; with that switch on the default is 13.
    EXPECT_EQ(s.KPListFontSize, 12);
    EXPECT_EQ(s.KPortLP, 110);
    EXPECT_EQ(s.TMXLT, 90);
    EXPECT_EQ(s.KPListMinLen, 0);
    EXPECT_EQ(s.KPFire, "");
    EXPECT_EQ(s.chkNoSeqNo, "N");
    EXPECT_EQ(s.chkPrintKPremark, "");
    EXPECT_EQ(s.KPortTableLabel, "");
}

TEST(TicketSettings, Transforms) {
    kp::test::TestEnv env;
    struct Case {
        const char* what;
        QMap<QString, QString> params;
        QMap<QString, QString> registry;
        // Each check looks at the one setting its case is about; the other fields are not
        // examined.
        std::function<void(const TicketSettings&)> check;
    };
    // Numbers out of range fall back to the default and are not clamped to the nearest bound: line
    // spacing 99 and 201 both give 110, and TMXLT 301 gives 90, not 300. TMXLT 0 is a valid value
    // and must not be taken for unset. Case handling depends on the source: a parameter "y" is
    // raised to "Y", a registry "y" for chkNoSeqNo counts as "N", and chkPrintKPremark keeps its
    // "y" untouched.
    const std::vector<Case> cases = {
        {"item font 8 becomes 18", {{"KPItemFontSize", "8"}}, {}, [](auto& s) { EXPECT_EQ(s.KPItemFontSize, 18); }},
        {"item font text becomes 18", {{"KPItemFontSize", "big"}}, {}, [](auto& s) { EXPECT_EQ(s.KPItemFontSize, 18); }},
        {"item font 9 stays", {{"KPItemFontSize", "9"}}, {}, [](auto& s) { EXPECT_EQ(s.KPItemFontSize, 9); }},
        {"line spacing 99", {}, {{"KP/KPortLP", "99"}}, [](auto& s) { EXPECT_EQ(s.KPortLP, 110); }},
        {"line spacing 201", {}, {{"KP/KPortLP", "201"}}, [](auto& s) { EXPECT_EQ(s.KPortLP, 110); }},
        {"line spacing 150", {}, {{"KP/KPortLP", "150"}}, [](auto& s) { EXPECT_EQ(s.KPortLP, 150); }},
        {"TMXLT 301", {}, {{"TM/TMXLT", "301"}}, [](auto& s) { EXPECT_EQ(s.TMXLT, 90); }},
        {"TMXLT -5", {}, {{"TM/TMXLT", "-5"}}, [](auto& s) { EXPECT_EQ(s.TMXLT, 90); }},
        {"TMXLT 0", {}, {{"TM/TMXLT", "0"}}, [](auto& s) { EXPECT_EQ(s.TMXLT, 0); }},
        {"KPFire lower n is empty", {{"KPFire", "n"}}, {}, [](auto& s) { EXPECT_EQ(s.KPFire, ""); }},
        {"KPFire Y", {{"KPFire", "Y"}}, {}, [](auto& s) { EXPECT_EQ(s.KPFire, "Y"); }},
        {"parameter lower y is Y", {{"KPItemRed2", "y"}}, {}, [](auto& s) { EXPECT_EQ(s.KPItemRed2, "Y"); }},
        {"registry lower y is N", {}, {{"KP/chkNoSeqNo", "y"}}, [](auto& s) { EXPECT_EQ(s.chkNoSeqNo, "N"); }},
        {"registry Y", {}, {{"KP/chkPrintKPortCust", "Y"}}, [](auto& s) { EXPECT_EQ(s.chkPrintKPortCust, "Y"); }},
        {"remark switch kept as stored", {}, {{"KP/chkPrintKPremark", "y"}},
         [](auto& s) { EXPECT_EQ(s.chkPrintKPremark, "y"); }},
        {"list font default follows the no-amount switch", {}, {{"KP/chkKListNoAmt", "Y"}},
         [](auto& s) { EXPECT_EQ(s.KPListFontSize, 13); }},
        {"English check list trimmed", {{"PrintKListENG", " y "}}, {}, [](auto& s) { EXPECT_EQ(s.PrintKListENG, "Y"); }},
        {"QV remark as stored", {{"QVSlipRemark", "請核對"}}, {}, [](auto& s) { EXPECT_EQ(s.QVSlipRemark, "請核對"); }},
        {"minimum length", {{"KPListMinLen", "6000"}}, {}, [](auto& s) { EXPECT_EQ(s.KPListMinLen, 6000); }},
        {"top margin", {}, {{"KP/lblKPortTopMargin", "240"}}, [](auto& s) { EXPECT_EQ(s.lblKPortTopMargin, 240); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh sources for each case, so no value carries over from the one before.
        Sources src;
        src.params = c.params;
        src.registry = c.registry;
        c.check(src.load().settings);
    }
}

TEST(TicketSettings, LayoutCustomerAndShop) {
    kp::test::TestEnv env;
    Sources src;
    src.registry[QStringLiteral("KP/KPortFORM")] = QStringLiteral("Y");
    EXPECT_EQ(src.load().KPortFORM, "ORDER");
    // The registry key from the first load is still "Y", so both layout settings are now present
    // and compete.
    src.params[QStringLiteral("KPAlertQty")] = QStringLiteral("y");
    EXPECT_EQ(src.load().KPortFORM, "KPAlertQty");  // read after the registry key: it wins

    Sources vd;
    // An explicit "N" is stored to show that the customer code KP_VD overrides the parameter, not
    // just its default.
    vd.params[QStringLiteral("KP_A1PS")] = QStringLiteral("N");
    vd.custApp = QStringLiteral("KP_VD");
    EXPECT_EQ(vd.load().settings.KP_A1PS, "Y");

    Sources shop;
    // The label is empty by default; here the shop's name alone supplies it, with no parameter or
    // registry value set.
    shop.custName = QStringLiteral("碧波湖畔");
    EXPECT_EQ(shop.load().settings.KPortTableLabel, "桌號");
}

// Some settings depend on earlier ones, so the sequence of reads is part of the behaviour. The
// second half makes one read throw and expects the rest to be loaded all the same.
TEST(TicketSettings, LoadOrderAndAFailingStepShowsABoxAndGoesOn) {
    kp::test::TestEnv env;
    Sources src;
    src.load();
    const QStringList& o = src.order;
    auto at = [&](const char* s) { return o.indexOf(QLatin1String(s)); };
    EXPECT_EQ(o.first(), "PrintOrderAddNo");
    EXPECT_LT(at("KPESC_CUT"), at("KP/chkNoSeqNo"));
    // The switch has to be known first, since it picks the list font's default of 12 or 13.
    EXPECT_LT(at("KP/chkKListNoAmt"), at("KPListFontSize"));
    EXPECT_LT(at("TM/TMXLT"), at("<print defaults>"));
    EXPECT_LT(at("<print defaults>"), at("KP/KPortFORM"));
    // The later read overrides the earlier one, which is how KPAlertQty beats KPortFORM when both
    // are set.
    EXPECT_LT(at("KP/KPortFORM"), at("KPAlertQty"));
    EXPECT_EQ(o.last(), "KPBELL_ALL");

    // Built by hand because the callbacks in Sources do not throw. applyPrintDefaults stays unset
    // here, and the load is still expected to show just one box.
    SettingSources s;
    s.param = [](const QString& id) -> std::optional<QString> {
        if (id == QStringLiteral("LogMode")) throw kp::Error(13, QStringLiteral("Type mismatch"));
        // KPBELL_ALL is the last setting read, as checked above, so its "Y" in the result proves
        // that loading went on to the end after LogMode failed.
        if (id == QStringLiteral("KPBELL_ALL")) return QStringLiteral("y");
        return std::nullopt;
    };
    s.registry = [](const QString&, const QString&) { return QString(); };
    const LoadedSettings l = loadTicketSettings(s);
    ASSERT_EQ(env.notifier.boxes.size(), 1u);
    EXPECT_TRUE(env.notifier.boxes[0].prompt.contains(QStringLiteral("(Form_Load)")));
    // The setting whose read threw ends up as "N", a usable value, and the error does not reach
    // the caller.
    EXPECT_EQ(l.settings.LogMode, "N");
    EXPECT_EQ(l.settings.KPBELL_ALL, "Y");
}
