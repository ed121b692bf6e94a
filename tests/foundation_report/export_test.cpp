/*
 * Runs the report window's CSV and workbook exports and checks the files, names and message boxes
 * that come out. A test usually fills the window's grid through rows(), sets what the save dialog
 * will answer, calls the click handler or the save method and then looks into the temp folder. The
 * dialog's answer is a hook outside the window, so it has to be cleared when a test ends. The
 * failing writes must leave an earlier file with its old content and nothing else beside it. The
 * last two tests turn to the printer the window starts on and the warning about a printer's name.
 */
#include "filesizelimit.h"
#include "reportworld.h"

#include "platform/os/program.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/savefiledialog.h"

#include <QPushButton>
#include <cerrno>
#include <cstring>

namespace kp::test {
namespace {

class ReportExport : public ReportWorld {
protected:
    // The folder has to exist beforehand, because SaveCSV does not create one.
    ReportExport() { QDir().mkpath(env.path(QStringLiteral("out"))); }
    // The installed chooser holds a pointer to this fixture, so it must be gone before the fixture
    // is.
    ~ReportExport() override { ui::setSaveFileChooserForTesting({}); }
    // The save dialog answers `answer` and keeps the request it saw.
    void dialogAnswers(std::optional<QString> answer) {
        ui::setSaveFileChooserForTesting([this, answer](const ui::SaveFileRequest& r) {
            seen = r;
            return answer;
        });
    }
    // ResetPage sets the column count and drops the earlier rows, so a second call replaces the
    // data instead of adding to it.
    void rows(const std::vector<QStringList>& cells, int cols) {
        w().ResetPage(cols);
        for (const QStringList& r : cells) w().fgList().addRow(r);
    }
    // Sorted by name and without folders, so the result can be compared with a plain list.
    QStringList filesIn(const QString& rel) const { return QDir(env.path(rel)).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name); }
    ui::SaveFileRequest seen;
};

TEST_F(ReportExport, TheDefaultNameIsTheTitleElseTheProgramsName) {
    // No title is set yet, so the program's name stands in for it.
    EXPECT_EQ(w().defaultExportName(), os::programName() + QStringLiteral("報表輸出"));
    w().fvHeader = QStringLiteral("日報");
    // No answer means the user cancelled. The request is recorded before the answer is given, so
    // the proposed name and filter can still be checked.
    dialogAnswers(std::nullopt);
    w().cmdSaveXLS_Click();
    EXPECT_EQ(seen.proposedName, QStringLiteral("日報"));
    EXPECT_EQ(seen.filter, QStringLiteral("xlsx檔案(*.xlsx)|*.xlsx|所有檔案|*.*|"));
    w().cmdSaveDoc_Click();
    EXPECT_EQ(seen.filter, QStringLiteral("csv檔案(*.csv)|*.csv|所有檔案|*.*|"));
}

TEST_F(ReportExport, ACancelledDialogWritesNothingEvenWithABackslashInTheTitle) {
    rows({{"a", "b"}}, 2);
    // The title looks like a full path into the out folder. If a cancel fell back to the proposed
    // name, a file would turn up there.
    w().fvHeader = env.path(QStringLiteral("out")) + QStringLiteral("\\r");
    dialogAnswers(std::nullopt);
    w().cmdSaveDoc_Click();
    w().cmdSaveXLS_Click();
    EXPECT_TRUE(filesIn(QStringLiteral("out")).isEmpty());
    EXPECT_TRUE(env.notifier.boxes.empty());
}

TEST_F(ReportExport, CsvIsCodePage950WithQuotedCellsAndAQuestionMarkForTheUnmappable) {
    rows({{"品項", "a,b"}, {"say \"hi\"", "two\r\nlines"}, {"한", ""}}, 2);
    dialogAnswers(env.path(QStringLiteral("out/r.csv")));
    w().cmdSaveDoc_Click();
    // Quotes go only round cells that hold a comma, a quote or a line break, and inner quotes are
    // doubled. The line break inside a cell is kept, each row ends in CR LF, and the empty last
    // cell leaves nothing after its comma.
    const QByteArray expected = QByteArray("\xab\x7e\xb6\xb5,\"a,b\"\r\n") + "\"say \"\"hi\"\"\",\"two\r\nlines\"\r\n" + "?,\r\n";
    // Compared as hex so that a mismatch prints readable bytes.
    EXPECT_EQ(readBytes(env.path(QStringLiteral("out/r.csv"))).toHex(' ').toStdString(), expected.toHex(' ').toStdString());
}

TEST_F(ReportExport, SaveCsvWritesIntoAnExistingFolderOnlyAndASeparatorMakesNoDifference) {
    rows({{"1", "2"}}, 2);
    // A missing folder gives no file, no new folder and no box.
    w().SaveCSV(env.path(QStringLiteral("missing")), QStringLiteral("R"));
    // With no name passed the title names the file; with the title empty too there is nothing to
    // call it, and nothing is written.
    w().fvHeader.clear();
    w().SaveCSV(env.path(QStringLiteral("out")));
    EXPECT_TRUE(filesIn(QStringLiteral("out")).isEmpty());
    EXPECT_FALSE(QDir(env.path(QStringLiteral("missing"))).exists());

    w().SaveCSV(env.path(QStringLiteral("out")), QStringLiteral("R"));
    EXPECT_EQ(filesIn(QStringLiteral("out")), QStringList{"R.CSV"});
    // Different data shows that the second save replaced the file: its content is "3,4" alone.
    rows({{"3", "4"}}, 2);
    w().SaveCSV(env.path(QStringLiteral("out/")), QStringLiteral("R"));
    EXPECT_EQ(filesIn(QStringLiteral("out")), QStringList{"R.CSV"});
    EXPECT_EQ(readBytes(env.path(QStringLiteral("out/R.CSV"))), "3,4\r\n");
    // A title holding a path separator still names one file in the folder.
    w().fvHeader = QStringLiteral("../x");
    // The second file beside R.CSV proves that the title did not lead out of the folder.
    w().SaveCSV(env.path(QStringLiteral("out")));
    EXPECT_EQ(filesIn(QStringLiteral("out")).size(), 2U);
    EXPECT_TRUE(env.notifier.boxes.empty());
}

TEST_F(ReportExport, AWorkbookReadsBackWithTheColumnNamesAndTrimmedTextCells) {
    rows({{" O'Neil ", "1"}, {"中文", ""}, {"a,b", "007"}}, 2);
    dialogAnswers(env.path(QStringLiteral("out/r.xls")));
    w().cmdSaveXLS_Click();
    EXPECT_EQ(filesIn(QStringLiteral("out")), QStringList{"r.xlsx"}) << "a .xls name ends in .xlsx";
    // The converter is asked for the sheet by its name, REPORT. The grid has no heading row of its
    // own here, so F0 and F1 come from the column names; " O'Neil " loses its outer blanks and 007
    // keeps its zeros because cells are written as text.
    const QString csv = runTool(QStringLiteral("xlsx2csv"), {QStringLiteral("-n"), QStringLiteral("REPORT"), env.path(QStringLiteral("out/r.xlsx"))});
    EXPECT_EQ(csv.split(u'\n', Qt::SkipEmptyParts).join(u'|').remove(u'\r'), QStringLiteral("F0,F1|O'Neil,1|中文,|\"a,b\",007"));

    // A name without an extension gets .xlsx as well.
    dialogAnswers(env.path(QStringLiteral("out/plain")));
    w().cmdSaveXLS_Click();
    EXPECT_TRUE(filesIn(QStringLiteral("out")).contains(QStringLiteral("plain.xlsx")));
}

TEST_F(ReportExport, AFailedWorkbookKeepsTheOldFileAndSaysSo) {
    writeBytes(env.path(QStringLiteral("out/r.xlsx")), "old");
    // More columns than a sheet holds: the writer fails part-way.
    ui::FlexGrid wide;
    wide.setFixedRows(0);
    // A sheet ends at column 16384. Grid columns count from 0, so the text set at 16999 lies in
    // the 17000th.
    wide.setCols(17000);
    wide.setRows(1);
    wide.setTextMatrix(0, 16999, QStringLiteral("x"));
    w().Save2XLS(wide, env.path(QStringLiteral("out/r.xlsx")));
    EXPECT_EQ(readBytes(env.path(QStringLiteral("out/r.xlsx"))), "old");
    EXPECT_EQ(filesIn(QStringLiteral("out")), QStringList{"r.xlsx"}) << "no temporary file is left";
    ASSERT_EQ(env.notifier.boxes.size(), 1U);
    EXPECT_EQ(env.notifier.boxes[0].prompt, QStringLiteral("無法開啟輸出檔:") + env.path(QStringLiteral("out/r.xlsx")));
}

// A write cut short (here by a file size limit, as by a full disk) names
// the system's reason in the error box and leaves the earlier file: for a
// file smaller than the file's write buffer and for a larger one.
TEST_F(ReportExport, AFailedCsvWriteNamesTheSystemsReasonAndKeepsTheOldFile) {
    // A row takes 10+1+10+2 = 23 bytes, so the files would be 6900 and 46000 bytes, both past the
    // limit of 4096.
    for (const int count : {300, 2000}) {
        SCOPED_TRACE(count);
        rows(std::vector<QStringList>(static_cast<std::size_t>(count), QStringList{"0123456789", "abcdefghij"}), 2);
        writeBytes(env.path(QStringLiteral("out/R.CSV")), "old");
        // Boxes and error file start empty in each round, or the second could pass on what the
        // first left.
        env.notifier.boxes.clear();
        QFile::remove(gErrFile);
        {
            // The limit applies to the whole process, so the braces lift it before the checks run.
            FileSizeLimit limit(4096);
            w().SaveCSV(env.path(QStringLiteral("out")), QStringLiteral("R"));
        }
        ASSERT_EQ(env.notifier.boxes.size(), 1U);
        const QString& prompt = env.notifier.boxes[0].prompt;
        EXPECT_TRUE(prompt.contains(QStringLiteral("frmPrint_SaveCSV"))) << prompt.toStdString();
        EXPECT_TRUE(prompt.contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << prompt.toStdString();
        EXPECT_TRUE(readBytes(gErrFile).contains("frmPrint_SaveCSV"));
        EXPECT_EQ(readBytes(env.path(QStringLiteral("out/R.CSV"))), "old");
        EXPECT_EQ(filesIn(QStringLiteral("out")), QStringList{"R.CSV"}) << "no temporary file is left";
    }
}

TEST_F(ReportExport, CheckSysPrinterWarnsForAPosPrinterNameInItsExactCase) {
    // The fixture has already made a folder for P3; these add the other two names.
    for (const char* p : {"p3", "P8"}) QDir().mkpath(env.path(QStringLiteral("printers/") + QLatin1String(p)));
    for (const char* p : {"p3", "P8", "P3"}) {
        w().vsp().setDevice(QLatin1String(p));
        w().CheckSysPrinter();
    }
    // Three checks, one box: "p3" differs in case and P8 is let through, so P3 alone warns.
    ASSERT_EQ(env.notifier.boxes.size(), 1U);
    EXPECT_EQ(env.notifier.boxes[0].prompt, QStringLiteral("系統預設印表機好像設錯了\r\nP3:不是A4印表機"));
    EXPECT_EQ(env.notifier.boxes[0].title, QStringLiteral("訊息視窗"));
}

TEST_F(ReportExport, TheWindowStartsOnTheFirstPrinterWhenThereIsNoDefault) {
    EXPECT_EQ(w().vsp().Device(), QStringLiteral("A4"));
    EXPECT_EQ(w().windowTitle(), QStringLiteral("報表預覽畫面"));
}

}  // namespace
}  // namespace kp::test
