/*
 * Produces a report in a print control, shows it in a preview and keeps the same rows in a hidden
 * grid for the exports. A report starts with ResetPage, draws into vsp_ and adds its rows through
 * AddFGLine; ending the document runs vsp_EndDoc, which stamps the pages and schedules
 * syncPreview. The preview works on a snapshot and not on vsp_ itself, so the paging and
 * page-printing handlers call syncPreview before using a page number. The window is hidden rather
 * than destroyed, so document, grid and chosen printer last until the next report replaces them.
 */
#include "foundation/windows/reportwindow.h"

#include "foundation/filehelpers.h"
#include "foundation/windows/picklistdialog.h"
#include "foundation/globals.h"
#include "foundation/windows/pagestamp.h"
#include "foundation/printerpick.h"
#include "foundation/textlog.h"
#include "platform/core/error.h"
#include "platform/os/paths.h"
#include "platform/printdoc/previewwidget.h"
#include "platform/spool/processspooler.h"
#include "platform/ui/display.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/waitcursor.h"

#include <QHBoxLayout>
#include <QImageReader>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <initializer_list>

namespace kp {
namespace {

const QString kFont = QStringLiteral("標楷體");
constexpr int kZoomWholePage = 3;
constexpr int kZoomPercent = 0;

QToolButton* pageButton(QWidget* parent, const QString& name, const QString& tip, QStyle::StandardPixmap icon) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setIconSize(QSize(24, 24));
    return b;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

// The logo, or a null image when the file is missing or unreadable.
QImage loadLogo(const QString& file) {
    if (file.isEmpty() || !FileExists(file)) return {};
    QImageReader reader(os::mapWindowsPath(file));
    return reader.read();
}

// The default printer, else the first installed one, so a report can
// always start; "" when there is no printer at all.
QString startingPrinter(printdoc::PrintControl& vsp) {
    // The spooler's default counts only if the control lists it too; a name the control does not
    // know falls through to the first device.
    const QStringList printers = vspDevices(vsp);
    const QString preferred = spool::spooler().defaultPrinter();
    if (printers.contains(preferred)) return preferred;
    // value(0) yields an empty string on an empty list, which the constructor takes as no printer.
    return printers.value(0);
}

}  // namespace

ReportWindow::ReportWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmPrint"));
    setWindowTitle(QStringLiteral("報表預覽畫面"));
    // Must come first: the settings below write to preview_, which is created here.
    buildControls();
    // A logo that cannot be loaded is no reason to stop: the image stays null and no message is
    // shown.
    try {
        logo_ = loadLogo(LogoFile);
    } catch (...) {
        logo_ = {};
    }
    try {
        // Reports are office documents: A4 unless the printer's profile
        // describes its paper.
        vsp_.setPaperPages(true);
        // The side margins of an office page (an inch); the window's settings
        // leave them to the control, whose own are 0 for receipts.
        vsp_.setMarginLeft(1440);
        vsp_.setMarginRight(1440);
        // From here on, each document that ends comes back to this window for its stamps.
        vsp_.setEndDocHandler([this] { vsp_EndDoc(); });
        if (const QString printer = startingPrinter(vsp_); !printer.isEmpty()) vsp_.setDevice(printer);
        applyCommonSettings();
    } catch (...) {
        ShowErrMsg(QStringLiteral("frmPrint_Form_Load"));
    }
}

ReportWindow::~ReportWindow() = default;

void ReportWindow::buildControls() {
    resize(900, 700);
    cmdFirst_ = pageButton(this, QStringLiteral("cmdFirst"), QStringLiteral("第一頁"), QStyle::SP_MediaSkipBackward);
    cmdPrevious_ = pageButton(this, QStringLiteral("cmdPrevious"), QStringLiteral("上一頁"), QStyle::SP_MediaSeekBackward);
    cmdNext_ = pageButton(this, QStringLiteral("cmdNext"), QStringLiteral("下一頁"), QStyle::SP_MediaSeekForward);
    cmdLast_ = pageButton(this, QStringLiteral("cmdLast"), QStringLiteral("最後一頁"), QStyle::SP_MediaSkipForward);
    cmdPrint_ = button(this, QStringLiteral("cmdPrint"), QStringLiteral("&P 列印"));
    cmdPrintPage_ = button(this, QStringLiteral("cmdPrintPage"), QStringLiteral("列印本頁"));
    cmdSetupPrinter_ = button(this, QStringLiteral("cmdSetupPrinter"), QStringLiteral("指定印表機"));
    cmdSaveDoc_ = button(this, QStringLiteral("cmdSaveDoc"), QStringLiteral("存檔CSV"));
    cmdSaveXLS_ = button(this, QStringLiteral("cmdSaveXLS"), QStringLiteral("存檔XLS"));
    cmdExit_ = button(this, QStringLiteral("cmdExit"), QStringLiteral("離開"));
    preview_ = new printdoc::PreviewWidget(this);
    preview_->setObjectName(QStringLiteral("vsp"));
    // The mirror grid is data only; it is never shown.
    fgList_ = new ui::FlexGrid(this);
    fgList_->setObjectName(QStringLiteral("fgList"));
    fgList_->hide();

    auto* bar = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{cmdFirst_, cmdPrevious_, cmdNext_, cmdLast_}) bar->addWidget(w);
    bar->addSpacing(16);
    for (QWidget* w : std::initializer_list<QWidget*>{cmdPrint_, cmdPrintPage_, cmdSetupPrinter_, cmdSaveDoc_, cmdSaveXLS_})
        bar->addWidget(w);
    bar->addStretch(1);
    bar->addWidget(cmdExit_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(preview_, 1);

    connect(cmdFirst_, &QToolButton::clicked, this, &ReportWindow::cmdFirst_Click);
    connect(cmdPrevious_, &QToolButton::clicked, this, &ReportWindow::cmdPrevious_Click);
    connect(cmdNext_, &QToolButton::clicked, this, &ReportWindow::cmdNext_Click);
    connect(cmdLast_, &QToolButton::clicked, this, &ReportWindow::cmdLast_Click);
    connect(cmdPrint_, &QPushButton::clicked, this, &ReportWindow::cmdPrint_Click);
    connect(cmdPrintPage_, &QPushButton::clicked, this, &ReportWindow::cmdPrintPage_Click);
    connect(cmdSetupPrinter_, &QPushButton::clicked, this, &ReportWindow::cmdSetupPrinter_Click);
    connect(cmdSaveDoc_, &QPushButton::clicked, this, &ReportWindow::cmdSaveDoc_Click);
    connect(cmdSaveXLS_, &QPushButton::clicked, this, &ReportWindow::cmdSaveXLS_Click);
    connect(cmdExit_, &QPushButton::clicked, this, &ReportWindow::cmdExit_Click);
    connect(preview_, &printdoc::PreviewWidget::clicked, this, &ReportWindow::vsFrame_Click);
}

// The settings Form_Load and ResetPage both give.
void ReportWindow::applyCommonSettings() {
    // Side margins are not among these settings; they keep whatever was given last, by the
    // constructor, PrintTXT or a caller.
    vsp_.setPreview(true);
    // AddFGLine reads this pair as well, so the same line text serves the printed table and the
    // mirror grid.
    vsp_.setTableSep(QStringLiteral("#;"));
    vsp_.setLineSpacing(120);
    vsp_.setTableBorder(7);
    vsp_.setMarginTop(1200);
    vsp_.setMarginBottom(1000);
    vsp_.setFontName(kFont);
    vsp_.setFontSize(10);
    preview_->setZoom(80);
    // Comes after setZoom, so the window ends up in whole-page view.
    setZoomMode(kZoomWholePage);
    preview_->setPage(1);
}

// Keeps zoomMode_ and the preview's own flag in step; change the mode only through here, or the
// next click toggles from the wrong state. Any mode other than kZoomPercent counts as whole page.
void ReportWindow::setZoomMode(int mode) {
    zoomMode_ = mode;
    preview_->setWholePage(mode != kZoomPercent);
}

void ReportWindow::syncPreview() {
    // Compares the identity of the document, not its content. While the control still holds the
    // one on view, the preview is left alone, so repeated calls cost little.
    if (auto doc = vsp_.snapshot(); doc.get() != preview_->document()) preview_->setDocument(std::move(doc));
}

void ReportWindow::showEvent(QShowEvent* e) {
    // Catches up with a document finished while the window was hidden, before it is seen.
    syncPreview();
    QWidget::showEvent(e);
}

int ReportWindow::PreviewPage() const { return preview_->page(); }

// --- The report's operations

void ReportWindow::ResetPage(std::optional<int> pvFGCols) {
    try {
        // Resets the settings and the mirror grid, but not fvHeader, CustName or fvProgID. A
        // failure is only written to the log, without a message box.
        applyCommonSettings();
        vsp_.setFontBold(false);
        vsp_.setTextAlign(0);
        fgList_->setClipSeparators(vsp_.TableSep());
        fgList_->setFixedRows(0);
        fgList_->setFixedCols(0);
        // A column count also says that the report can be exported: ResetPage(6) gives 6 columns
        // and shows both save buttons, while ResetPage with none gives 100 columns and hides them.
        fgList_->setCols(pvFGCols.value_or(100));
        cmdSaveDoc_->setVisible(pvFGCols.has_value());
        cmdSaveXLS_->setVisible(pvFGCols.has_value());
        fgList_->setRows(0);
    } catch (...) {
        WriteErrLog(QStringLiteral("frmPrint_ResetPage"));
    }
}

void ReportWindow::AddFGLine(const QString& pvLine) {
    try {
        // Read again for each line, so a TableSep changed since ResetPage takes effect here.
        fgList_->setClipSeparators(vsp_.TableSep());
        const QString seps = fgList_->ClipSeparators();
        QString line = pvLine;
        // A table line may end with the second separator, which the grid must not get as data:
        // with "#;", "A#B;" becomes "A#B". Only one is removed.
        if (seps.size() > 1 && !line.isEmpty() && line.back() == seps[1]) line.chop(1);
        fgList_->AddItem(line);
    } catch (...) {
        ShowErrMsg(QStringLiteral("frmPrint_AddFGLine"));
    }
}

void ReportWindow::PrintTXT(const QObject& pTxtCtrl, const QString& pvPaperType) {
    try {
        // A multi-line text box has "plainText" and a one-line box "text". A missing property
        // gives an invalid variant, hence the second try; with neither, the text is empty.
        QVariant text = pTxtCtrl.property("plainText");
        if (!text.isValid()) text = pTxtCtrl.property("text");
        // Only the exact word "Landscape" turns the page; any other value gives 0.
        vsp_.setOrientation(pvPaperType == u"Landscape" ? 1 : 0);
        preview_->setZoom(45);
        vsp_.setMarginLeft(1200);
        vsp_.setMarginRight(1200);
        // Single spacing: this control's spacing is a percent of a single
        // line, and anything less makes the lines of the text overlap.
        vsp_.setLineSpacing(100);
        vsp_.setFontSize(9);
        vsp_.StartDoc();
        // The text box's line ends, whatever they are, end paragraph lines.
        QString body = text.toString();
        // The pair is replaced first, or its two characters would count as two line ends.
        // "a<CR><LF>b<CR>c" becomes three lines joined by single line feeds, which the next step
        // turns into pairs.
        body.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        vsp_.Paragraph(body.replace(u'\n', QStringLiteral("\r\n")));
        vsp_.EndDoc();
        // EndDoc has returned, so the snapshot already holds the finished text and need not wait
        // for the timer.
        syncPreview();
        if (ui::displayAvailable()) show();
    } catch (...) {
        // A failure after StartDoc leaves the document open; it is dropped before the message box
        // waits for the operator.
        if (vsp_.IsDocOpen()) vsp_.KillDoc();
        ShowErrMsg(QStringLiteral("PrintTXT"));
    }
}

// Runs inside EndDoc, while the pages can still be drawn on. The name, header and program id are
// read now, so they may be set at any time before the document ends. If stamping fails, the
// preview is still updated.
void ReportWindow::vsp_EndDoc() {
    try {
        drawPageStamps(vsp_, {CustName, fvHeader, fvProgID, logo_});
    } catch (...) {
        ShowErrMsg(QStringLiteral("frmPrint_vsp_EndDoc"));
    }
    // The control keeps the document once this event returns.
    QTimer::singleShot(0, this, [this] { syncPreview(); });
}

// --- Paging

void ReportWindow::cmdFirst_Click() {
    try {
        // A new document may have arrived since the last look; the page must be set in that one.
        syncPreview();
        preview_->setPage(1);
    } catch (...) {
        ShowErrMsgFn(QStringLiteral("cmdFirst_Click"));
    }
}

void ReportWindow::cmdLast_Click() {
    try {
        syncPreview();
        preview_->setPage(vsp_.PageCount());
    } catch (...) {
        ShowErrMsgFn(QStringLiteral("cmdLast_Click"));
    }
}

void ReportWindow::cmdNext_Click() {
    try {
        syncPreview();
        // On the last page the button does nothing, and with no pages the condition is false as
        // well.
        if (preview_->page() < vsp_.PageCount()) preview_->setPage(preview_->page() + 1);
    } catch (...) {
        ShowErrMsgFn(QStringLiteral("cmdNext_Click"));
    }
}

void ReportWindow::cmdPrevious_Click() {
    try {
        syncPreview();
        if (preview_->page() > 1) preview_->setPage(preview_->page() - 1);
    } catch (...) {
        ShowErrMsgFn(QStringLiteral("cmdPrevious_Click"));
    }
}

void ReportWindow::vsFrame_Click() {
    try {
        // Switches between the two views: whole page to percent, and anything at percent back to
        // whole page.
        setZoomMode(zoomMode_ != kZoomPercent ? kZoomPercent : kZoomWholePage);
    } catch (...) {
    }
}

// --- Printing

void ReportWindow::cmdPrint_Click() {
    // Disabled while printing, so that a second click cannot start the same job again. Both ways
    // out enable it.
    cmdPrint_->setEnabled(false);
    ui::WaitCursor wait;
    try {
        vsp_.PrintDoc();
    } catch (...) {
        // The button and the pointer come back before the box waits.
        wait.restore();
        cmdPrint_->setEnabled(true);
        ShowErrMsgFn(QStringLiteral("cmdPrint_Click"));
        return;
    }
    cmdPrint_->setEnabled(true);
}

void ReportWindow::cmdPrintPage_Click() {
    try {
        syncPreview();
        // The same number as first and last page prints that page alone: on page 3 the range is 3
        // to 3.
        vsp_.PrintDoc(preview_->page(), preview_->page());
    } catch (...) {
        ShowErrMsg(QStringLiteral("cmdPrintPage_Click"));
    }
}

void ReportWindow::cmdSetupPrinter_Click() {
    try {
        // A printer is chosen here in order to print at once, so without a finished page there is
        // nothing to do.
        if (vsp_.PageCount() < 1) return;
        // Without a display no list can be answered: that is a cancel.
        if (!ui::displayAvailable()) return;
        QString picked;
        if (!pickPrinter(pickListDialog(), vspDevices(vsp_), picked)) return;
        // The choice is not undone after printing: later print jobs from this window use the same
        // printer. A cancelled list returns above and leaves the device unchanged.
        vsp_.setDevice(picked);
        vsp_.PrintDoc();
    } catch (...) {
        ShowErrMsg(QStringLiteral("cmdSetupPrinter_Click"));
    }
}

// Hiding keeps the shared window and its document, so it can be shown again without rebuilding.
void ReportWindow::cmdExit_Click() { hide(); }

ReportWindow& reportWindow() {
    // Never destroyed: its window must not outlive the application object.
    static ReportWindow* form = new ReportWindow;
    return *form;
}

}  // namespace kp
