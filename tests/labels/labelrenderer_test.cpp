// The label renderer itself: the settings it loads once, the print control it
// prepares, and the installed-printer check.

#include "labelworld.h"

#include "platform/core/error.h"
#include "support/brokenspooler.h"

#include <QDir>
#include <QMap>

#include <gtest/gtest.h>

using namespace kp;
using kp::test::LabelWorld;

namespace {

struct Stored {
    QString TMXLT;                  // registry DO3/TM
    // A key absent here has no row at all, which is a different input from a row holding an empty
    // value.
    QMap<QString, QString> params;  // xxPARAM rows, empty values included
};

}  // namespace

TEST(LabelRenderer, LoadsItsSettingsWithTheirDefaultsAndLimits) {
    struct Case {
        const char* what;
        Stored stored;
        double TMXLT;
        QString noPrice, takeOut, remark;
        double fontSize;
    };
    // The margin is kept up to 300, so 301 and -1 give the default 90, while text that is no
    // number gives 0 and not 90. The font size is kept from 5 to 18, fractions included, so 4
    // gives 12, and text that is no number gives 12 too. The switches are raised to upper case and
    // the shop remark loses its outer blanks.
    const std::vector<Case> cases = {
        {"nothing stored", {}, 90, "N", "N", "", 12},
        {"margin 300", {"300", {}}, 300, "N", "N", "", 12},
        {"margin 301", {"301", {}}, 90, "N", "N", "", 12},
        {"margin -1", {"-1", {}}, 90, "N", "N", "", 12},
        {"margin no number", {"wide", {}}, 0, "N", "N", "", 12},
        {"font 4", {"", {{"KPLabelFontSize", "4"}}}, 90, "N", "N", "", 12},
        {"font 5", {"", {{"KPLabelFontSize", "5"}}}, 90, "N", "N", "", 5},
        {"font 18", {"", {{"KPLabelFontSize", "18"}}}, 90, "N", "N", "", 18},
        {"font 10.5", {"", {{"KPLabelFontSize", "10.5"}}}, 90, "N", "N", "", 10.5},
        {"font no number", {"", {{"KPLabelFontSize", "big"}}}, 90, "N", "N", "", 12},
        {"font stored empty", {"", {{"KPLabelFontSize", ""}}}, 90, "N", "N", "", 12},
        {"switches lower case", {"", {{"KPLabelNoPrice", "y"}, {"PrintLabelTakeOut", "y"}}}, 90, "Y", "Y", "", 12},
        {"switches stored empty", {"", {{"KPLabelNoPrice", ""}, {"PrintLabelTakeOut", ""}}}, 90, "N", "N", "", 12},
        {"shop remark trimmed", {"", {{"SlipRemark1", "  謝謝光臨 "}}}, 90, "N", "N", "謝謝光臨", 12},
    };
    // The cases share this world, so each one has to clear or overwrite what the case before it
    // stored.
    LabelWorld t;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t.exec("DELETE FROM xxPARAM");
        t.registry("TM", "TMXLT", c.stored.TMXLT);
        for (auto it = c.stored.params.begin(); it != c.stored.params.end(); ++it) t.param(it.key(), it.value());
        // Settings are read once per renderer, so each case needs its own; a reused one would keep
        // the first case's values.
        labels::LabelRenderer w(*t.spooler, printdoc::PrinterProfiles(t.env.path("none.ini")));
        w.Load();
        const labels::LabelSettings& s = w.settings();
        EXPECT_EQ(s.TMXLT, c.TMXLT);
        EXPECT_EQ(s.KPLabelNoPrice, c.noPrice);
        EXPECT_EQ(s.PrintLabelTakeOut, c.takeOut);
        EXPECT_EQ(s.SlipRemark1, c.remark);
        EXPECT_EQ(s.KPLabelFontSize, c.fontSize);
        EXPECT_EQ(w.vsp().MarginLeft(), c.TMXLT);
    }
    EXPECT_TRUE(t.env.notifier.boxes.empty());
}

TEST(LabelRenderer, PreparesItsOwnPrintControlForLabels) {
    LabelWorld t;
    printdoc::PrintControl& vsp = t.w->vsp();
    // Two properties are moved off their expected values first, so the checks below show that Load
    // sets them and not that they were like that from the start.
    vsp.setFontName("Arial");
    vsp.setMarginRight(500);
    t.w->Load();
    EXPECT_EQ(vsp.FontName(), "細明體");
    EXPECT_EQ(vsp.MarginLeft(), 90);
    EXPECT_EQ(vsp.MarginRight(), 0);
    EXPECT_EQ(vsp.TableBorder(), 10);
    EXPECT_TRUE(vsp.WrapText());
    EXPECT_TRUE(vsp.LabelPages());
    EXPECT_FALSE(vsp.Preview());
}

// Settings are read when the renderer loads and never again: a second use
// keeps them although the parameter table changed; only the shop remark
// takes the value its setter stores.
TEST(LabelRenderer, ASecondUseReadsNothingAgain) {
    LabelWorld t;
    t.param("KPLabelFontSize", "14");
    t.param("SlipRemark1", "謝謝");
    t.w->Load();
    t.exec("UPDATE xxPARAM SET ParamValue = '20' WHERE ParamID = 'KPLabelFontSize'");
    t.exec("UPDATE xxPARAM SET ParamValue = '再見' WHERE ParamID = 'SlipRemark1'");
    t.item("可樂", 1, 30);
    // begin() calls Load again on the same renderer. The label's 14 therefore shows that neither
    // the second Load nor the drawing picks up the stored 20.
    t.begin();
    ASSERT_TRUE(t.w->PrintItem_P35(t.rowsAt(0), "0012", 0, 4, "L1", 1, 1, "L90P35"));
    EXPECT_EQ(t.run("可樂").font.size, 14);
    EXPECT_EQ(t.w->settings().SlipRemark1, "謝謝");
    t.w->setSlipRemark1("歡迎");
    EXPECT_EQ(t.w->settings().SlipRemark1, "歡迎");
}

// Steps run in order and the first failure ends the load with one box; the
// settings it did not reach keep their defaults.
TEST(LabelRenderer, AFailingStepEndsTheLoadWithOneBox) {
    kp::test::TestEnv env;
    render::SettingSources src;
    // The registry answers 120 to any question and the parameters answer "y", except the take-out
    // switch, which throws.
    src.registry = [](const QString&, const QString&) { return QStringLiteral("120"); };
    src.param = [](const QString& id) -> std::optional<QString> {
        if (id == QStringLiteral("PrintLabelTakeOut")) throw Error(err::TypeMismatch, QStringLiteral("Type mismatch"));
        return QStringLiteral("y");
    };
    // Starts at a value outside the accepted margins, so 120 below proves that the callback ran
    // although the load failed later.
    double margin = -1;
    const labels::LabelSettings s = labels::loadLabelSettings(src, [&](double m) { margin = m; });
    EXPECT_EQ(margin, 120);
    // The order shows here: the price switch, read before the failure, turned from "y" to "Y", and
    // the take-out switch kept its "N".
    EXPECT_EQ(s.KPLabelNoPrice, "Y");
    EXPECT_EQ(s.PrintLabelTakeOut, "N");
    EXPECT_EQ(s.KPLabelFontSize, 12);
    ASSERT_EQ(env.notifier.boxes.size(), 1u);
    EXPECT_TRUE(env.notifier.boxes[0].prompt.contains(QStringLiteral("(Form_Load)")));
}

TEST(LabelRenderer, IsPrinterInstalledComparesWholeNamesExactly) {
    LabelWorld t;
    // A name that differs in case or by one trailing blank does not match, and a plain miss shows
    // no box.
    EXPECT_TRUE(t.w->IsPrinterInstalled("L1"));
    EXPECT_FALSE(t.w->IsPrinterInstalled("l1"));
    EXPECT_FALSE(t.w->IsPrinterInstalled("L1 "));
    EXPECT_TRUE(t.env.notifier.boxes.empty());

    QDir().mkpath(t.env.path("empty"));
    spool::FolderSpooler none(t.env.path("empty"));
    labels::LabelRenderer alone(none, printdoc::PrinterProfiles(t.env.path("none.ini")));
    EXPECT_FALSE(alone.IsPrinterInstalled("L1"));
    EXPECT_FALSE(alone.IsPrinterInstalled(""));

    // When the spooler itself fails the answer is still False, but with a box, unlike the silent
    // misses above; hence the count of exactly one.
    kp::test::BrokenSpooler broken;
    labels::LabelRenderer cut(broken, printdoc::PrinterProfiles(t.env.path("none.ini")));
    EXPECT_FALSE(cut.IsPrinterInstalled("L1"));
    ASSERT_EQ(t.env.notifier.boxes.size(), 1u);
    EXPECT_TRUE(t.env.notifier.boxes[0].prompt.contains(QStringLiteral("(IsPrinterInstalled)")));
}
