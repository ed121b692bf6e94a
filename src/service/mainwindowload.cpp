// The main window's set-up (Form_Load, InitForm) and what it keeps up to
// date afterwards: the kitchen-port grid with its department-printer pairs,
// and the operation log.

#include "service/mainwindow.h"

#include "foundation/globals.h"
#include "foundation/gridload.h"
#include "foundation/params.h"
#include "foundation/texthelpers.h"
#include "foundation/textlog.h"
#include "platform/os/program.h"
#include "platform/settings/registry.h"
#include "platform/text/dates.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/indextab.h"
#include "platform/ui/statuspanel.h"
#include "platform/ui/twips.h"
#include "service/printerpairs.h"
#include "service/serverprinterlist.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>

namespace kp::service {
namespace {

// The log's time column shows a whole time stamp ("YYYY/MM/DD HH:MM:SS").
void fitTimeColumn(ui::FlexGrid& grid) {
    // Sample stamp for measuring: 2000/12/28 20:58:58 has two digits in the month, the day and
    // each time field, so it takes the full 19 characters.
    const QString widest = text::ymdHmsSlash(QDateTime(QDate(2000, 12, 28), QTime(20, 58, 58)));
    const int margins = 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1) + 4;
    grid.setColWidth(0, ui::toTwipsX(grid.fontMetrics().horizontalAdvance(widest) + margins));
}

const QString kY = QStringLiteral("Y");

// Where the data lives, never the connection string (it may hold a password).
QString dataSource() { return gCN ? gCN->dataSource() : QString(); }

QString kpSetting(const QString& key) {
    return settings::GetSetting(QStringLiteral("DO3"), QStringLiteral("KP"), key);
}

bool paramValue(const QString& id, QString& value) { return getParamValue(id, value); }

}  // namespace

// Fills the header and status labels, then hands over to InitForm. The order matters:
// armStartNotice, called from InitForm, builds its notice from the lblHead[0] tooltip set here.
void MainWindow::Form_Load() {
    try {
        const QFileInfo program(os::programPath());
        if (program.exists())
            lblHead[0]->setToolTip(QStringLiteral("檔案日期:") + text::ymdHmsSlash(program.lastModified()));
        lblHead[1]->setToolTip(versionText());
        lblHead[2]->setText(DBDateDisp(os::clock().now().date()));
        lblStatus->setText(gUserID);
        lblStatus->setToolTip(dataSource());
        lblMode->clear();
        elaMsg->setCaption(shortVersionText());
        // Lets the labels paint before the database loads of InitForm keep the thread busy.
        os::clock().doEvents();
        InitForm();
    } catch (...) {
        ShowErrMsg(QStringLiteral("Form_Load"));
    }
}

// Sets up the controls step by step inside one try: a failing step shows one box and skips the
// steps after it. The settings come first because the notice and the tray icon depend on them.
void MainWindow::InitForm() {
    try {
        settings = readWindowSettings(gIniFile, paramValue);
        chkPrintKPortRED->setChecked(kpSetting(QStringLiteral("chkPrintKPortRED")) == kY);
        chkKPortForm->setChecked(kpSetting(QStringLiteral("KPortFORM")) == kY);
        // This parameter overrides the registry: with Y the box is cleared and hidden, even if
        // KPortFORM was Y a line earlier.
        if (readAlertQty(paramValue) == kY) {
            chkKPortForm->setChecked(false);
            chkKPortForm->hide();
        }
        if (const QScreen* screen = QGuiApplication::primaryScreen()) move(screen->availableGeometry().topLeft());
        txtDO3MDB->setText(dataSource());

        fgKPort->setFormatString(QStringLiteral("序號|送廚出口|印表機型|印表機名稱|印出菜單|印出菜條|備註說明|建檔日期|修改時間"));
        // Kept in a member because each reload runs it again. The column order is a contract:
        // KPort lands in grid column 1, KPortName in 3 and Remark in 6, and other code reads those
        // columns by number.
        KPortSQL = QStringLiteral("Select RNo, KPort, KPortType, KPortName, ") +
                   QStringLiteral(" PrintList, PrintItem, Remark, FileDate, UpdDate ") + QStringLiteral(" From KPORT");
        loadKitchenPortGrid();

        fgList->setFormatString(QStringLiteral("序號|桌次代號|客數|點菜金額|帳單號碼|結帳時間"));
        tabPage->setCurrTab(1);

        fg1->setFormatString(QStringLiteral("^桌次序號|^點單時間|桌次代號|送廚出口|列印單號"));
        // Leaves only the heading row. This has to precede the first poll, since cutting the grid
        // to one row later would drop groups already queued.
        fg1->setRows(1);
        const int widths[] = {1400, 2100, 1200, 1200};
        for (int c = 1; c <= 4; ++c) fg1->setColWidth(c, widths[c - 1]);
        service->firstPoll();

        fgLog->setFormatString(QStringLiteral("記錄時間|  作業別|            作業訊息"));
        fgLog->setRows(1);
        fitTimeColumn(*fgLog);

        // Runs before addTrayIcon, which hands the window title set here to the icon.
        armStartNotice();
        service->armDelayedStart();
        addTrayIcon();

        fgKPType->setFormatString(QStringLiteral("代號|部門|備註"));
        LoadFG(QStringLiteral("Select Code, Dscp, Remark FROM xxCODE") + QStringLiteral(" WHERE CodeType = 'KPTYPE'") +
                   QStringLiteral(" Order BY Remark, Code"),
               *fgKPType);
        rebuildPrinterPairs();
        writeServerPrinterList(hooks_.installedPrinters(), QDir::currentPath());
    } catch (...) {
        ShowErrMsg(QStringLiteral("InitForm"));
    }
    // Outside the try, so the window is minimised even after a failed set-up; the OR keeps its
    // other state flags.
    setWindowState(windowState() | Qt::WindowMinimized);
}

// Call after Form_Load: the test needs the settings and the tray icon from InitForm, and the
// minimised state it ends with.
void MainWindow::showLoaded() {
    // A window that went into the notification area stays there until its
    // icon is clicked.
    if (settings.TrayMode == kY && tray_->shown() && isMinimized()) return;
    show();
}

// The delayed start's notice and caption; ServiceControl arms its timer.
void MainWindow::armStartNotice() {
    if (settings.standBy()) {
        chkHello->setChecked(false);
        chkHello->hide();
        DispElaMsg(*elaMsg, QStringLiteral("單機備援列印作業"));
        setWindowTitle(QStringLiteral("單機備援送廚服務"));
    } else {
        DispElaMsg(*elaMsg, lblHead[0]->toolTip() + QStringLiteral(", 30秒後自動啟動.."));
        setWindowTitle(QStringLiteral("送廚服務"));
    }
}

void MainWindow::addTrayIcon() {
    if (settings.TrayMode != kY) return;
    if (!tray_->available()) {
        // The window must stay reachable: without an icon it is never hidden.
        WriteLog(QStringLiteral("沒有通知區域可用, 視窗縮小時不隱藏"));
        return;
    }
    tray_->add(windowIcon(), windowTitle());
}

// The pairs are computed from the grid's cells, so the grid is reloaded first.
void MainWindow::reloadKitchenPorts() {
    loadKitchenPortGrid();
    rebuildPrinterPairs();
}

void MainWindow::loadKitchenPortGrid() {
    LoadFG(KPortSQL, *fgKPort);
    // The state column is not part of KPortSQL, so it is added and headed after each load.
    fgKPort->setCols(kPortStateCol + 1);
    fgKPort->setTextMatrix(0, kPortStateCol, QStringLiteral("連線狀態"));
    // RNo and FileDate are hidden, not removed, so the numbers of the other columns hold.
    fgKPort->setColHidden(0, true);
    fgKPort->setColHidden(7, true);
    fgKPort->AutoSize(1, fgKPort->Cols() - 1);
}

void MainWindow::rebuildPrinterPairs() {
    std::vector<KitchenPortPrinter> ports;
    for (int r = 1; r < fgKPort->Rows(); ++r) ports.push_back({fgKPort->TextMatrix(r, 1), fgKPort->TextMatrix(r, 3)});
    // This grid has no heading row: pairs start at row 0, and clearing it means zero rows.
    fgPrinterDscp->setFixedRows(0);
    fgPrinterDscp->setRows(0);
    fgPrinterDscp->setCols(3);
    for (const PrinterPair& p : buildPrinterPairs(ports, [this](const QString& port) { return getKPDscp(port); }))
        fgPrinterDscp->addRow({p.key, p.printer, p.department});
}

// An error in the lookup shows a box and yields an empty department, so the pair is still built,
// with a key such as "-PRN1".
QString MainWindow::getKPDscp(const QString& KPort) {
    try {
        return departmentOfPort(KPort, [](const QString& type, const QString& code, QString& dscp) {
            return getCodeDscp(type, code, dscp);
        });
    } catch (...) {
        ShowErrMsg(QStringLiteral("fmGaldrum_getKPDscp"));
        return {};
    }
}

void MainWindow::WriteFGLog(const QString& pvMsgType, const QString& pvMsg) {
    try {
        fgLog->AddItem(text::ymdHmsSlash(os::clock().now()) + u'\t' + pvMsgType + u'\t' + pvMsg);
    } catch (...) {
        ShowErrMsg(QStringLiteral("fmGaldrum_WriteFGLog"));
    }
}

}  // namespace kp::service
