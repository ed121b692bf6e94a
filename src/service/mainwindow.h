#pragma once
// The operator's window: the kitchen ports, the order queue and the
// operation log, the service's buttons and timers, the notification-area
// icon, and the one way out of the program. The service's work (Start, Stop,
// the tick, the dispatcher, reprint, printer tests and changes) lives in
// files of its own that work on this window.

#include "platform/os/clock.h"
#include "service/busyguard.h"
#include "service/servicecontrol.h"
#include "service/trayicon.h"
#include "service/windowsettings.h"

#include <QMainWindow>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kp::os {
class SerialPort;
}
namespace kp::printdoc {
class PrintControl;
}
namespace kp::render {
class TicketRenderer;
}
namespace kp::labels {
class LabelRenderer;
}
namespace kp::ui {
class FlexGrid;
class IndexTab;
class StatusPanel;
}  // namespace kp::ui

namespace kp::service {

class DirectPrinting;
class OperatorActions;
struct ExitFiles;

// What the window takes from outside; each one left empty gets the
// program's own.
struct MainWindowHooks {
    // The notification-area icon (QtTrayIcon).
    std::unique_ptr<TrayIcon> tray;
    // The timed message of the exit steps (timedMessage.SHOWMSG).
    std::function<void(const QString& message, int seconds)> timedMessage;
    // The installed printers (the process spooler).
    std::function<QStringList()> installedPrinters;
    // The spooler report of a printer: returns the error text, fills the
    // printer part and the job part. Until the spooler's report is built the
    // message-panel click writes nothing.
    std::function<QString(const QString& printer, QString& info, QString& jobs)> printerReport;
    // Ends the program (QCoreApplication::exit).
    std::function<void(int code)> quit;
    // The service loop's renderers, printer states and parameters; the
    // ticket renderer defaults to the window's own TicketRenderer, and so do the
    // ticket variants while both are left empty (the variants number their
    // jobs in the ticket renderer, so they come from the same window); the
    // label run defaults to the window's own LabelRenderer.
    ServiceDeps service;
};

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(MainWindowHooks hooks = {});
    ~MainWindow() override;

    // The window's set-up: heading, settings, grids, printer list file; ends
    // minimized.
    void Form_Load();
    // Shows the loaded window, unless in tray mode it went into the
    // notification area at the end of its set-up.
    void showLoaded();

    // Adds one row (date and time, operation, message) to the operation log.
    void WriteFGLog(const QString& pvMsgType, const QString& pvMsg);
    // Reloads the kitchen-port grid from KPORT and rebuilds the
    // department-printer pairs from it, so the printer check watches the
    // printers in use.
    void reloadKitchenPorts();
    // The exit steps; while the busy guard is held they wait for the work in
    // flight.
    void cmdExit_Click();
    // A stop asked for from outside (SIGTERM, Ctrl+C): the exit steps
    // without the warning and the question, once the group in flight is
    // marked; the program then ends with status 0.
    void endOnStopSignal();

    // Settings read once at load.
    WindowSettings settings;
    QString KPortSQL;
    // Marks the service's work; see busyguard.h.
    BusyGuard busy;

    // Controls, by their names.
    std::array<QLabel*, 3> lblHead{};
    ui::StatusPanel* elaMsg = nullptr;
    QLabel* lblStatus = nullptr;
    QLabel* lblMode = nullptr;
    QPushButton* cmdExit = nullptr;
    ui::IndexTab* tabPage = nullptr;
    ui::FlexGrid* fgKPort = nullptr;
    QPushButton* cmdTestPrinter = nullptr;
    QPushButton* cmdSetKportPrinter = nullptr;
    QPushButton* cmdChangePrinter = nullptr;
    QPushButton* cmdPrintTest = nullptr;
    QPushButton* cmdSET = nullptr;
    QCheckBox* chkPrintKPortRED = nullptr;
    QCheckBox* chkKPortForm = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* txtDO3MDB = nullptr;
    QPushButton* cmdFile = nullptr;
    ui::FlexGrid* fgPrinterDscp = nullptr;
    ui::FlexGrid* fgPrinterList = nullptr;
    ui::FlexGrid* fgKPType = nullptr;
    ui::FlexGrid* fg1 = nullptr;
    QPushButton* cmdStart = nullptr;
    QPushButton* cmdStop = nullptr;
    QPushButton* cmdPrintRow = nullptr;
    QCheckBox* chkHello = nullptr;
    QLabel* Label2 = nullptr;
    ui::FlexGrid* fgLog = nullptr;
    ui::FlexGrid* fgList = nullptr;
    std::unique_ptr<os::Timer> Timer1;
    std::unique_ptr<os::Timer> TimerStart;
    // The window's own print control: lists the installed printers for the
    // printer changes and prints the test slips.
    std::unique_ptr<printdoc::PrintControl> vsp;

    TrayIcon& tray() { return *tray_; }

    // Start, Stop, the delayed start, the service tick and the dispatcher.
    std::unique_ptr<ServiceControl> service;
    // The ticket renderer, created on its first use.
    render::TicketRenderer& ticketRenderer();
    // The label renderer, created on its first use; it loads its settings at
    // its first job.
    labels::LabelRenderer& labelRenderer();
    // The reprint, the printer tests and the printer changes.
    std::unique_ptr<OperatorActions> actions;

    // The serial ports COM1 to COM4 by their index 1 to 4, closed with empty
    // marks until the direct serial path opens them.
    os::SerialPort& MSCommKP(int index);
    // The kitchen-port grid's column for the line state the direct serial
    // path shows; it follows the KPORT columns and is empty after each load.
    static constexpr int kPortStateCol = 9;
    // The older per-item path over the serial ports; nothing calls it.
    std::unique_ptr<DirectPrinting> directPrinting;

protected:
    // Every close request leads to the exit steps and is itself refused: the
    // window closes only by the operator's Yes, which ends the program.
    void closeEvent(QCloseEvent* e) override;
    // In tray mode a minimized window goes into the notification area.
    void changeEvent(QEvent* e) override;

private:
    void buildControls();
    QWidget* buildKitchenPortTab();
    QWidget* buildQueueTab();
    QWidget* buildLogTab();
    void connectEvents();
    void InitForm();
    void loadKitchenPortGrid();
    void rebuildPrinterPairs();
    void armStartNotice();
    void addTrayIcon();
    QString getKPDscp(const QString& KPort);
    bool Form_KeyDown(QKeyEvent* e);
    void Frame1_MouseDown(bool leftRelease);
    void tabPage_Switch(int oldTab, int newTab);
    void elaMsg_Click();
    void fgList_AfterRowColChange(int oldRow, int oldCol, int newRow, int newCol);
    void exitSteps();
    void leave(const ExitFiles& files);
    void endProgram();

    MainWindowHooks hooks_;
    std::unique_ptr<TrayIcon> tray_;
    std::unique_ptr<render::TicketRenderer> frmTMSlip_;
    std::array<std::unique_ptr<os::SerialPort>, 4> serialPorts_;
    std::unique_ptr<labels::LabelRenderer> frmL90_;
    bool exiting_ = false;
    bool stopSignalled_ = false;
};

// "V" + major + "." + minor + "." + revision, and "V" + major + minor + "版".
QString versionText();
QString shortVersionText();

}  // namespace kp::service
