/*
 * Drives the print control through whole documents and checks what reaches the printer. A test
 * sets properties, opens a document, draws or passes raw bytes, then ends or kills it. Printers
 * are folders below the test environment, so a submitted job is a file there and removing the
 * folder takes the printer away. The fixture supplies the control vsp, the printers K1 (receipts)
 * and L1 (labels), and helpers to start a document and read back jobs and pages.
 */
#include "printdoc_fixture.h"

#include "platform/core/error.h"
#include "platform/core/textlogsink.h"

using namespace kp::printdoc;
using namespace kp::printdoc::test;

namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class Control : public PrintDocTest {};

TEST_F(Control, StartDocReplacesADeviceFontAndTheColourAndKeepsEverythingElse) {
    struct Case {
        QString before;
        QString after;
    } cases[] = {
        {kFont8cpi, "Arial"},
        {kFont8cpiRed, "Arial"},
        {kFontControl, "Arial"},
        {QStringLiteral("細明體"), QStringLiteral("細明體")},
        {QStringLiteral("標楷體"), QStringLiteral("標楷體")},
        {"Arial", "Arial"},
    };
    // Set once for all cases: the selected device has to survive StartDoc and KillDoc too.
    vsp.setDevice("K1");
    // The same control runs through all cases, so each sets every property again; otherwise the
    // font and colour replaced in one pass would carry over to the next.
    for (const Case& c : cases) {
        vsp.setFontName(c.before);
        vsp.setTextColor(255);
        vsp.setFontSize(17);
        vsp.setFontBold(true);
        vsp.setTextAlign(1);
        vsp.setLineSpacing(130);
        vsp.setTableBorder(3);
        vsp.setTableSep("#;");
        vsp.setMarginLeft(90);
        vsp.setMarginTop(60);
        vsp.StartDoc();
        // A device font turns into Arial, while a font that is not one, such as 標楷體, stays.
        EXPECT_EQ(vsp.FontName(), c.after) << c.before.toStdString();
        EXPECT_EQ(vsp.TextColor(), 0);
        EXPECT_EQ(vsp.FontSize(), 17);
        EXPECT_TRUE(vsp.FontBold());
        EXPECT_EQ(vsp.TextAlign(), 1);
        EXPECT_EQ(vsp.LineSpacing(), 130);
        EXPECT_EQ(vsp.TableBorder(), 3);
        EXPECT_EQ(vsp.TableSep(), "#;");
        EXPECT_EQ(vsp.MarginLeft(), 90);
        // A new document puts the cursor at the left and top margins set above.
        EXPECT_EQ(vsp.CurrentX(), 90);
        EXPECT_EQ(vsp.CurrentY(), 60);
        // Closes the document, as StartDoc raises while one is open.
        vsp.KillDoc();
    }
}

TEST_F(Control, DeviceTakesOnlyTheExactNameOfAnInstalledPrinter) {
    vsp.setDevice("K1");
    // In turn: wrong case, a trailing space, no name, a printer that does not exist, and a path
    // that would lead to the real K1 folder if names were joined to it unchecked.
    for (const char* name : {"k1", "K1 ", "", "K2", "../printers/K1"}) {
        try {
            vsp.setDevice(name);
            ADD_FAILURE() << "accepted " << name;
        } catch (const kp::Error& e) {
            EXPECT_EQ(e.number(), kp::err::PrinterError);
        }
        // A refused name leaves the earlier selection in place.
        EXPECT_EQ(vsp.Device(), "K1");
    }
}

TEST_F(Control, DevicesListsTheInstalledPrintersInAStableOrder) {
    // Three folders join K1 and L1 of the fixture, which makes five. The order goes by character
    // code, so capitals come before small letters and "A" and "a" stay separate printers.
    for (const char* name : {"b", "A", "a"}) QDir().mkpath(env.path(QStringLiteral("printers/") + name));
    ASSERT_EQ(vsp.NDevices(), 5);
    QStringList names;
    for (int i = 0; i < 5; ++i) names << vsp.Devices(i);
    EXPECT_EQ(names, QStringList({"A", "K1", "L1", "a", "b"}));
    EXPECT_THROW(vsp.Devices(5), kp::Error);
}

TEST_F(Control, StartDocRaisesWithoutAUsablePrinter) {
    EXPECT_THROW(vsp.StartDoc(), kp::Error) << "no printer selected";
    vsp.setDevice("K1");
    // The printer was there when it was selected, so StartDoc has to look again.
    QDir(env.path("printers/K1")).removeRecursively();
    EXPECT_THROW(vsp.StartDoc(), kp::Error) << "the printer went away";
    EXPECT_FALSE(vsp.IsDocOpen());
}

TEST_F(Control, EndDocPutsThePdfOnTheFolderPrinterAndKeepsDocName) {
    vsp.setDocName(QStringLiteral("[出單機_K1][部門_熱炒] 總單號:0001"));
    start();
    vsp.Paragraph(QStringLiteral("出菜單"));
    vsp.EndDoc();
    EXPECT_EQ(vsp.DocName(), QStringLiteral("[出單機_K1][部門_熱炒] 總單號:0001"));
    // The job number is padded to six digits, and the colon, which Windows file names cannot hold,
    // becomes an underscore. Only the file name changes; DocName keeps the colon.
    EXPECT_EQ(jobFiles(), QStringList({QStringLiteral("000001_[出單機_K1][部門_熱炒] 總單號_0001.pdf")}));
    EXPECT_TRUE(kp::test::readBytes(env.path("printers/K1/") + jobFiles().at(0)).startsWith("%PDF"));
    EXPECT_EQ(vsp.lastJobId(), 1);
    EXPECT_FALSE(vsp.IsDocOpen());
}

TEST_F(Control, TheJobTitleLosesItsControlCharacters) {
    // U+0001 and the null character vanish, while the tab turns into a space: "C\tD" gives "C D".
    vsp.setDocName(QStringLiteral("出菜單-A1") + QChar(0x01) + QStringLiteral("B") + QChar(0) + QStringLiteral("C\tD"));
    start();
    vsp.Paragraph(QStringLiteral("x"));
    vsp.EndDoc();
    EXPECT_EQ(jobFiles(), QStringList({QStringLiteral("000001_出菜單-A1BC D.pdf")}));
}

TEST_F(Control, EndDocReportsAJobThatCouldNotBeSubmitted) {
    start();
    vsp.Paragraph("x");
    QDir(env.path("printers/K1")).removeRecursively();
    EXPECT_THROW(vsp.EndDoc(), kp::Error);
    EXPECT_FALSE(vsp.IsDocOpen()) << "the document is closed all the same";
}

TEST_F(Control, KillDocAbandonsTheDocumentAndSubmitsNothing) {
    start();
    vsp.Paragraph("x");
    vsp.KillDoc();
    EXPECT_FALSE(vsp.IsDocOpen());
    EXPECT_TRUE(jobFiles().isEmpty());
    // The killed document is gone, so there is nothing left to end.
    EXPECT_THROW(vsp.EndDoc(), kp::Error);
    start();  // the control is ready for the next one
    vsp.EndDoc();
    // One file in all: the second document's, even though nothing was drawn in it.
    EXPECT_EQ(jobFiles().size(), 1);
}

TEST_F(Control, PreviewKeepsTheDocumentInsteadOfPrintingIt) {
    vsp.setPreview(true);
    start();
    vsp.Paragraph("x");
    vsp.EndDoc();
    EXPECT_TRUE(jobFiles().isEmpty());
    // EndDoc keeps the finished document in memory, where a preview can read its text run.
    ASSERT_NE(vsp.document(), nullptr);
    EXPECT_EQ(all<TextRun>().size(), 1u);
}

TEST_F(Control, StartDocWhileADocumentIsOpenRaisesAndKeepsIt) {
    start();
    vsp.Paragraph("x");
    EXPECT_THROW(vsp.StartDoc(), kp::Error);
    // The refused call must not have started afresh: the run drawn before it is still there.
    EXPECT_EQ(all<TextRun>().size(), 1u);
}

TEST_F(Control, PassthroughBytesGoOutAsOneRawJobOfExactlyThoseBytes) {
    vsp.setDocName("esc");
    start();
    // The length is given because the data holds zero bytes, at which a plain C string would end.
    // The literal is split before AB since \x00 would otherwise take those letters as more hex
    // digits.
    const QByteArray bytes("\x1b@\x00\x1b\x61\x00" "AB\n", 9);
    // Four bytes, then five. The cut falls right after the second 0x1b, inside a command, so
    // anything put between the parts would show.
    vsp.PassThrough(bytes.left(4));
    vsp.PassThrough(bytes.mid(4));
    // The first output fixes what the document is, raw or drawn, and the other sort is then
    // refused.
    EXPECT_THROW(vsp.Paragraph("x"), kp::Error) << "a raw document cannot be drawn into";
    vsp.EndDoc();
    EXPECT_EQ(jobFiles(), QStringList({"000001_esc.prn"}));
    EXPECT_EQ(kp::test::readBytes(env.path("printers/K1/000001_esc.prn")), bytes);

    start();
    vsp.Paragraph("x");
    EXPECT_THROW(vsp.PassThrough("x"), kp::Error) << "a drawn document takes no raw bytes";
}

TEST_F(Control, PagesOfReceiptsGrowWithTheirContentAndLabelsKeepTheirSize) {
    start();
    useDeviceFont();
    // While a page is open its height is that of the lines so far, 2 * kLine after two; the 100
    // for the bottom margin is added only to the finished page.
    vsp.setMarginBottom(100);
    EXPECT_EQ(vsp.PageHeight(), 0);
    vsp.Paragraph("a");
    vsp.Paragraph("b");
    EXPECT_EQ(vsp.PageHeight(), 2 * kLine);
    vsp.NewPage();
    EXPECT_EQ(vsp.CurrentY(), 0);
    vsp.Paragraph("c");
    EXPECT_EQ(vsp.PageCount(), 2);
    vsp.EndDoc();
    EXPECT_EQ(page(0).height, 2 * kLine + 100);
    EXPECT_EQ(page(1).height, kLine + 100);

    start("L1");
    EXPECT_EQ(vsp.PageHeight(), 1701);
    vsp.KillDoc();
    // Set between documents, so the next label page takes the other height.
    vsp.setOrientation(1);
    start("L1");
    EXPECT_EQ(vsp.PageHeight(), 2835);
}

// With no document open, PageHeight tells the page the selected printer's
// next document gets.
TEST_F(Control, PageHeightWithoutADocumentIsTheSelectedPrintersPage) {
    EXPECT_EQ(vsp.PageHeight(), 0) << "no printer selected";
    vsp.setDevice("L1");
    EXPECT_EQ(vsp.PageHeight(), 1701);
    vsp.setOrientation(1);
    EXPECT_EQ(vsp.PageHeight(), 2835);
    vsp.setDevice("K1");
    EXPECT_EQ(vsp.PageHeight(), 0) << "receipt pages follow their content";
    start("K1");
    vsp.Paragraph("a");
    vsp.EndDoc();
    // The closed document had one line, yet the answer is again that of an empty receipt page.
    EXPECT_EQ(vsp.PageHeight(), 0) << "not the last document's height";
}

// A label control: a printer without a profile prints label pages; a
// written profile is used as it is, and a receipt one is named in the text
// log, once per job.
TEST_F(Control, ALabelControlPrintsFixedPagesUnlessAProfileSaysOtherwise) {
    QStringList log;
    // The sink holds a reference to the local log, so it has to be taken out again before the test
    // returns.
    kp::setTextLogSink([&](const QString& line) { log << line; });
    QDir().mkpath(env.path("printers/R1"));
    kp::test::writeBytes(env.path("printers/R1/profile"), "kind=receipt\n");
    vsp.setLabelPages(true);
    vsp.setDocName("labels");
    // K1 gets the built-in label height and L1 that of its own profile, both without a log line.
    // R1's written receipt profile wins over the label setting, so its height is 0 and one line is
    // logged.
    struct Case {
        QString printer;
        int height;  // PageHeight of an empty page
        int logLines;
    } cases[] = {{"K1", labelProfile().height, 0}, {"L1", 1701, 0}, {"R1", 0, 1}};
    for (const Case& c : cases) {
        // Emptied for each printer so that the count below covers a single job.
        log.clear();
        start(c.printer);
        EXPECT_EQ(vsp.PageHeight(), c.height) << c.printer.toStdString();
        vsp.EndDoc();
        ASSERT_EQ(log.size(), c.logLines) << c.printer.toStdString();
        for (const QString& line : log) EXPECT_TRUE(line.contains("印表機:R1 文件:labels")) << line.toStdString();
    }
    kp::setTextLogSink({});
}

}  // namespace
