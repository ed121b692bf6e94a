// The report window's export: the mirror grid as comma-separated text in
// code page 950, as a new workbook or appended to a workbook template, and
// the warning about a POS printer chosen for an office report.

#include "foundation/filehelpers.h"
#include "foundation/windows/reportwindow.h"
#include "foundation/windows/questionbox.h"
#include "foundation/globals.h"
#include "foundation/replacefile.h"
#include "foundation/workbook/reporttemplate.h"
#include "foundation/windows/reportworkbook.h"
#include "foundation/textlog.h"
#include "foundation/workbook/xlsxerror.h"
#include "platform/core/error.h"
#include "platform/os/clock.h"
#include "platform/os/paths.h"
#include "platform/os/program.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/gridtext.h"
#include "platform/ui/savefiledialog.h"

#include <QFileInfo>

namespace kp {
namespace {

// Caption and pattern alternate, separated by "|", with the all-files choice second.
const QString kCsvFilter = QStringLiteral("csv檔案(*.csv)|*.csv|所有檔案|*.*|");
const QString kXlsxFilter = QStringLiteral("xlsx檔案(*.xlsx)|*.xlsx|所有檔案|*.*|");

// The point-of-sale receipt and label printers' names.
const QStringList kPosPrinters = {
    QStringLiteral("CPrinter"), QStringLiteral("P1"),  QStringLiteral("P2"),  QStringLiteral("P3"),  QStringLiteral("P4"),
    QStringLiteral("P5"),       QStringLiteral("P6"),  QStringLiteral("P7"),  QStringLiteral("PK"),  QStringLiteral("PB"),
    QStringLiteral("PL1"),      QStringLiteral("PL2"), QStringLiteral("PL3"), QStringLiteral("PL4"), QStringLiteral("PL5"),
    QStringLiteral("PL6"),      QStringLiteral("PL7")};

// A chosen workbook name without an extension, or one ending ".xls", ends
// in ".xlsx": the file written is a .xlsx workbook.
QString workbookName(const QString& path) {
    if (QFileInfo(path).suffix().isEmpty()) return path + QStringLiteral(".xlsx");
    // One added letter is enough, and the typed case stays: "Daily.XLS" becomes "Daily.XLSx". Any
    // other extension is left as typed, so "Daily.csv" is unchanged.
    if (path.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive)) return path + u'x';
    return path;
}

// Writes every row of the grid and catches nothing, so a failure reaches the calling method, which
// reports it under its own name.
void writeCsv(const ui::FlexGrid& grid, const QString& path) {
    replaceFileWith(path, ui::gridFileBytes(grid.grid().allRows(), ui::GridFileFormat::CommaText));
}

// Shows the global gMsg, so a caller must set it first. The "N" leaves OK as the only answer, and
// the result is therefore ignored.
void showMessage(const QString& title) {
    questionBox().SHOWMSG(gMsg, title, QStringLiteral("N"), nullptr, QStringLiteral("確定"), QStringLiteral("取消"), false, QString());
}

}  // namespace

// The header doubles as the suggested file name; without one the program's name is used with a
// fixed ending.
QString ReportWindow::defaultExportName() const {
    return fvHeader.isEmpty() ? os::programName() + QStringLiteral("報表輸出") : fvHeader;
}

void ReportWindow::cmdSaveDoc_Click() {
    try {
        const auto path = ui::askSaveFile({QString(), kCsvFilter, defaultExportName(), {}}, this);
        // No path means the dialog was cancelled, and nothing is written.
        if (!path) return;
        writeCsv(*fgList_, *path);
    } catch (...) {
        ShowErrMsg(QStringLiteral("frmPrint_cmdSaveDoc_Click"));
    }
}

// Saves without asking. A missing folder or an empty name ends the call silently, so the caller
// gets no sign that no file was written.
void ReportWindow::SaveCSV(const QString& pvPath, const std::optional<QString>& pvFileName) {
    try {
        if (!DirExists(pvPath)) return;
        // The header stands in only when no name was passed; a name passed as "" stays empty and
        // stops the save.
        const QString name = pvFileName.value_or(fvHeader);
        if (name.isEmpty()) return;
        // The name is one file inside the folder, whatever it holds.
        const QString file = AddPathSep(os::mapWindowsPath(pvPath), QStringLiteral("/")) + os::safeFileName(name) + QStringLiteral(".CSV");
        writeCsv(*fgList_, file);
    } catch (...) {
        ShowErrMsg(QStringLiteral("frmPrint_SaveCSV"));
    }
}

void ReportWindow::cmdSaveXLS_Click() {
    try {
        const auto path = ui::askSaveFile({QString(), kXlsxFilter, defaultExportName(), workbookName}, this);
        if (!path) return;
        const QString xlsxTemplate = os::joinPath(os::programFolder(), QStringLiteral("Report.xlsx"));
        if (FileExists(xlsxTemplate)) {
            // The last argument protects the template: the export must go to another file.
            saveFromTemplate(*fgList_, xlsxTemplate, *path, true);
            return;
        }
        // A template that is no file is not used, and the log says so.
        for (const QString& unused : {QStringLiteral("Report.xlsx"), QStringLiteral("Report.xls")}) {
            // QFileInfo::exists also accepts a folder, so a Report.xlsx that FileExists turned
            // down can still be found here. Only the first match is logged.
            if (QFileInfo::exists(os::joinPath(os::programFolder(), unused))) {
                WriteLog(QStringLiteral("報表範本 %1 不使用: 另存新的 .xlsx 活頁簿 ").arg(unused) + *path);
                break;
            }
        }
        Save2XLS(*fgList_, *path);
    } catch (...) {
        ShowErrMsg(QStringLiteral("frmPrint_cmdSaveXLS_Click"));
    }
}

// Two levels of handling: an Error from writing the workbook is logged and shown as a message
// naming the file, while anything else, including a failure of that message, goes to the outer
// handler.
void ReportWindow::Save2XLS(const ui::FlexGrid& pFG, const QString& psFileName) {
    try {
        os::clock().doEvents();
        try {
            writeReportWorkbook(psFileName, pFG.grid().allRows(), pFG.Cols());
        } catch (const Error&) {
            WriteErrLog(QStringLiteral("frmPrint_Save2XLS"));
            gMsg = QStringLiteral("無法開啟輸出檔:") + psFileName;
            showMessage(QString());
        }
    } catch (...) {
        ShowErrMsg(QStringLiteral("frmPrint_Save2XLS"));
    }
}

// The workbook is template and target at once, so the report is appended to it in place; false
// turns off the check that would refuse this.
void ReportWindow::Save2SampleXLS(const ui::FlexGrid& pFG, const QString& psFileName) { saveFromTemplate(pFG, psFileName, psFileName, false); }

void ReportWindow::saveFromTemplate(const ui::FlexGrid& pFG, const QString& templatePath, const QString& target, bool keepTemplate) {
    try {
        os::clock().doEvents();
        try {
            // However the target is spelled, writing it would change the
            // template for every later export.
            if (keepTemplate && isSameFile(templatePath, target))
                throw xlsx::UnreadableWorkbook(QStringLiteral("The target %1 is the template %2 itself").arg(target, templatePath));
            appendReportToTemplate(templatePath, target, pFG.grid().allRows(), pFG.Cols());
        } catch (const xlsx::UnreadableWorkbook&) {
            // A refused target and an unreadable workbook both arrive here and give the operator
            // the same message, with the target's name; other exceptions pass to the outer
            // handler.
            WriteErrLog(QStringLiteral("frmPrint_Save2SampleXLS"));
            gMsg = QStringLiteral("無法開啟輸出檔:") + target;
            showMessage(QString());
        }
    } catch (...) {
        ShowErrMsg(QStringLiteral("frmPrint_Save2SampleXLS"));
    }
}

// Only warns; the chosen printer stays as it is.
void ReportWindow::CheckSysPrinter() {
    try {
        const QString printer = vsp_.Device();
        // The comparison is exact and case-sensitive: "P1" is caught, while "p1" or a longer name
        // containing it is not.
        if (!kPosPrinters.contains(printer)) return;
        gMsg = QStringLiteral("系統預設印表機好像設錯了") + QStringLiteral("\r\n") + printer + QStringLiteral(":不是A4印表機");
        showMessage(QStringLiteral("訊息視窗"));
    } catch (...) {
        ShowErrMsg(QStringLiteral("CheckSysPrinter"));
    }
}

}  // namespace kp
