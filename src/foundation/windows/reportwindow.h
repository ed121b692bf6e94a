#pragma once
// The report window: previews a report drawn on its print control, pages
// through it, prints all of it or the page shown, lets the operator choose
// a printer, and stamps every page with the report's heading and footing
// when the document ends. Its mirror grid keeps the report's table rows for
// the comma-separated and workbook export. It is offered to report
// features; nothing in the service opens it.

#include "platform/printdoc/printcontrol.h"

#include <QImage>
#include <QString>
#include <QWidget>
#include <optional>

class QPushButton;
class QToolButton;

namespace kp::printdoc {
class PreviewWidget;
}
namespace kp::ui {
class FlexGrid;
}

namespace kp {

class ReportWindow : public QWidget {
    Q_OBJECT
public:
    // Form_Load: the caption, the logo of LogoFile, the print control's
    // settings, and Device on the default printer (else the first one).
    explicit ReportWindow(QWidget* parent = nullptr);
    ~ReportWindow() override;

    // The report title (heading of every page, default export name) and the
    // program number of the footing.
    QString fvHeader;
    QString fvProgID;

    printdoc::PrintControl& vsp() { return vsp_; }

    // Prepares a new report; with a column count the export buttons show.
    void ResetPage(std::optional<int> pvFGCols = std::nullopt);
    // One report table row in the "#;" form, into the mirror grid.
    void AddFGLine(const QString& pvLine);
    // Previews the text of a text box (its "plainText" or "text") as a
    // document; "Landscape" turns the page. Shown modeless.
    void PrintTXT(const QObject& pTxtCtrl, const QString& pvPaperType = {});

    // The buttons' actions, public so a report can print without the window.
    void cmdFirst_Click();
    void cmdPrevious_Click();
    void cmdNext_Click();
    void cmdLast_Click();
    void cmdPrint_Click();
    void cmdPrintPage_Click();
    void cmdSetupPrinter_Click();
    void cmdExit_Click();
    void vsFrame_Click();

    // The export.
    void cmdSaveDoc_Click();
    void cmdSaveXLS_Click();
    // Writes the mirror grid to `pvPath` as `pvFileName` (fvHeader when
    // missing) + ".CSV"; a missing folder or an empty name writes nothing.
    void SaveCSV(const QString& pvPath, const std::optional<QString>& pvFileName = std::nullopt);
    // The grid as a new workbook; a workbook that cannot be written is said
    // in a message and leaves an existing file as it was.
    void Save2XLS(const ui::FlexGrid& pFG, const QString& psFileName);
    // The grid appended to the sheet REPORT of the existing .xlsx workbook
    // `psFileName`, everything else in it kept; a workbook that cannot be
    // used is said in a message and left as it was.
    void Save2SampleXLS(const ui::FlexGrid& pFG, const QString& psFileName);
    // Warns when the print control's printer is a POS receipt or label
    // printer rather than an office printer.
    void CheckSysPrinter();
    // fvHeader, else the program's name + "報表輸出".
    QString defaultExportName() const;

    // The page shown (from 1) and the document's page count.
    int PreviewPage() const;
    int PageCount() const { return vsp_.PageCount(); }
    // 0: the fixed Zoom percent; 3: the whole page.
    int ZoomMode() const { return zoomMode_; }

    ui::FlexGrid& fgList() { return *fgList_; }
    printdoc::PreviewWidget& preview() { return *preview_; }
    const QImage& logo() const { return logo_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void buildControls();
    void applyCommonSettings();
    void setZoomMode(int mode);
    void vsp_EndDoc();
    // Points the preview at the control's last document when it changed.
    void syncPreview();
    // The template with the grid appended, written to `target`; reported as
    // Save2SampleXLS. With `keepTemplate` a target that is the template
    // itself is refused as an unusable template; without it the template is
    // the target.
    void saveFromTemplate(const ui::FlexGrid& pFG, const QString& templatePath, const QString& target, bool keepTemplate);

    printdoc::PrintControl vsp_;
    printdoc::PreviewWidget* preview_ = nullptr;
    ui::FlexGrid* fgList_ = nullptr;
    QToolButton* cmdFirst_ = nullptr;
    QToolButton* cmdPrevious_ = nullptr;
    QToolButton* cmdNext_ = nullptr;
    QToolButton* cmdLast_ = nullptr;
    QPushButton* cmdPrint_ = nullptr;
    QPushButton* cmdPrintPage_ = nullptr;
    QPushButton* cmdSetupPrinter_ = nullptr;
    QPushButton* cmdSaveDoc_ = nullptr;
    QPushButton* cmdSaveXLS_ = nullptr;
    QPushButton* cmdExit_ = nullptr;
    QImage logo_;
    int zoomMode_ = 3;
};

// The process's report window, created on first use.
ReportWindow& reportWindow();

}  // namespace kp
