// The test slip drawn on the main window's print control, recorded.

#include "slipworld.h"

#include "foundation/globals.h"
#include "platform/core/error.h"
#include "platform/os/program.h"
#include "platform/settings/registry.h"

#include <gtest/gtest.h>

namespace kp::service {
namespace {

// Prints a filled sample record through KPWPOrderI and checks what was drawn, what reached the
// spooler, and what was logged or shown in a box. testRecord puts the printer's name into
// PriceCap, and the tests pass that same name to the call, which picks the printer. A SlipWorld
// supplies the slip, its print control, the spooler and the log, and is built anew for every test
// or case, so jobs and log lines do not carry over. The failure test wires a second control and
// slip over a spooler that refuses one printer.
OrderIRecord testRecord(const QString& printer) {
    OrderIRecord r;
    fillTestOrderI(r);
    r.PriceCap = testPriceCap(printer);
    return r;
}

TEST(TestSlip, DrawsTheTestRecordWithItsFixedTexts) {
    test::SlipWorld w;
    ASSERT_TRUE(w.slip->KPWPOrderI(QStringLiteral("K1"), testRecord(QStringLiteral("K1"))));

    EXPECT_EQ(w.vsp->document()->title, QStringLiteral("K1->印表服務啟動測試"));
    // The list is compared in drawing order, so a moved line fails as well as a changed one.
    // Colour, font and size come before the text, and the buzzer counts as an entry of its own.
    const QStringList expected{
        QStringLiteral("black Arial 14 bold [印表服務啟動測試]"),
        QStringLiteral("black Arial 10  點單時間:hh:mm    印單時間:14:05:09"),
        QStringLiteral("none control 10 C"),
        QStringLiteral("buzzer"),
        QStringLiteral("black Arial 10  服務員代號: Pellunt."),
        QStringLiteral("red 8 cpi (RED) 10 ."),
        QStringLiteral("red Arial 14 bold 廚房印表機:K1"),
        QStringLiteral("cell 印表機OK, 請通知櫃台|999"),
        QStringLiteral("black 8 cpi 18 bold ."),
        QStringLiteral("black Arial 14 bold    ->營業日:2024/03/15"),
    };
    EXPECT_EQ(w.content(), expected);
    EXPECT_EQ(w.jobCount(QStringLiteral("K1")), 1);
    EXPECT_TRUE(w.log.isEmpty());
    // The spool title goes back to the program's name for the next job.
    EXPECT_EQ(w.vsp->DocName(), os::programName());
}

TEST(TestSlip, ShortSlipIsStretchedToItsLeastLength) {
    test::SlipWorld w;
    ASSERT_TRUE(w.slip->KPWPOrderI(QStringLiteral("K1"), testRecord(QStringLiteral("K1"))));
    // The loop keeps the y of the last run whose font is exactly "8 cpi". The red mark uses "8 cpi
    // (RED)" and is passed over; -1 remains if no such run was drawn.
    const printdoc::Page& page = w.vsp->document()->pages.at(0);
    int blackPrimerY = -1;
    for (const printdoc::Element& e : page.elements)
        if (const auto* t = std::get_if<printdoc::TextRun>(&e); t && t->font.name == QStringLiteral("8 cpi"))
            blackPrimerY = t->y;
    EXPECT_EQ(blackPrimerY, 2550);
    EXPECT_GT(page.height, 2550);
}

TEST(TestSlip, BuzzerUnlessSwitchedOffOrOnTheCounterPrinter) {
    struct Case {
        const char* printer;
        const char* chkNoBell;
        bool buzzer;
    };
    // CPrinter stays silent with an empty setting, so there the printer's name alone decides. On
    // K1 just "Y" silences the buzzer; "N" and empty both leave it on.
    for (const Case& c : {Case{"K1", "", true}, Case{"K1", "N", true}, Case{"K1", "Y", false},
                          Case{"CPrinter", "", false}}) {
        SCOPED_TRACE(std::string(c.printer) + " chkNoBell=" + c.chkNoBell);
        test::SlipWorld w;
        // Saved after the world is built, so the slip has to read the setting when it prints.
        settings::SaveSetting(QStringLiteral("DO3"), QStringLiteral("KP"), QStringLiteral("chkNoBell"),
                              QString::fromUtf8(c.chkNoBell));
        ASSERT_TRUE(w.slip->KPWPOrderI(QString::fromUtf8(c.printer), testRecord(QString::fromUtf8(c.printer))));
        EXPECT_EQ(w.content().contains(QStringLiteral("buzzer")), c.buzzer);
    }
}

TEST(TestSlip, EmptyRemarkLeavesABlankLastLine) {
    test::SlipWorld w;
    OrderIRecord r = testRecord(QStringLiteral("K1"));
    r.Remark.clear();
    ASSERT_TRUE(w.slip->KPWPOrderI(QStringLiteral("K1"), r));
    // The line is still drawn without its remark: the three spaces that lead it remain as its
    // text.
    EXPECT_EQ(w.content().last(), QStringLiteral("black Arial 14 bold    "));
}

TEST(TestSlip, PrinterNotInstalledIsLoggedAndPrintsNothing) {
    test::SlipWorld w;
    // Printer names are exact: another letter case is another printer.
    for (const QString& name : {QStringLiteral("K9"), QStringLiteral("k1")}) {
        EXPECT_FALSE(w.slip->KPWPOrderI(name, testRecord(name)));
        // takeFirst removes the entry, so the second name is checked against its own log line.
        EXPECT_EQ(w.log.takeFirst(), QStringLiteral("列印失敗|") + name + QStringLiteral("未安裝"));
    }
    EXPECT_EQ(w.vsp->document(), nullptr);
    EXPECT_TRUE(w.env.notifier.boxes.empty());
}

TEST(TestSlip, FailedSlipIsReportedAndLeavesNoDocumentOpen) {
    // BROKEN is among the installed printers, so the call gets past the check for a missing
    // printer and fails at the spooler instead.
    test::SlipWorld w({QStringLiteral("K1"), QStringLiteral("BROKEN")});
    test::RefusingSpooler refusing(*w.spooler, QStringLiteral("BROKEN"));
    printdoc::PrintControl vsp(refusing, printdoc::PrinterProfiles(w.env.path(QStringLiteral("profiles.ini"))));
    // The last argument is the least length, the same 2550 that the stretched slip is measured
    // against above.
    TestSlip slip(vsp, [](const QString&, const QString&) {}, 2550);

    EXPECT_FALSE(slip.KPWPOrderI(QStringLiteral("BROKEN"), testRecord(QStringLiteral("BROKEN"))));
    EXPECT_FALSE(vsp.IsDocOpen());
    // A refused job raises a box and goes to the error log, whereas a printer that is not
    // installed leaves just a log line.
    ASSERT_EQ(w.env.notifier.boxes.size(), 1u);
    EXPECT_TRUE(w.errorLog().contains(QStringLiteral("處理程序: (fmGaldrum_KPWPOrderI)")));
    EXPECT_TRUE(w.errorLog().contains(QStringLiteral("printer refused the job")));

    // The control is ready for the next slip, under its own title.
    EXPECT_TRUE(slip.KPWPOrderI(QStringLiteral("K1"), testRecord(QStringLiteral("K1"))));
    // The refusing spooler passes other printers' jobs on to the world's spooler, where this one
    // is counted.
    EXPECT_EQ(w.jobCount(QStringLiteral("K1")), 1);
    EXPECT_EQ(w.spooler->jobs(QStringLiteral("K1"), spool::WhichJobs::All).at(0).title,
              QStringLiteral("K1->印表服務啟動測試"));
}

}  // namespace
}  // namespace kp::service
