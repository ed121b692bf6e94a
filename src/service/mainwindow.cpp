/*
 * Builds the operator's window and wires its parts together. The constructor completes the hooks,
 * makes the timers and widgets, connects the signals, and then creates the service loop, the
 * operator actions and the serial ports, all of which work on this window. The sequence matters:
 * connecting dereferences the widgets and the tray icon, and the service must receive hooks that
 * are already filled in. Defaults that need no window come from a free function, while those that
 * call back into the window are set in the constructor.
 */
#include "service/mainwindow.h"

#include "foundation/windows/timedmessage.h"
#include "foundation/printerstatus.h"
#include "foundation/textlog.h"
#include "labels/labelrenderer.h"
#include "platform/os/program.h"
#include "platform/os/serialport.h"
#include "platform/printdoc/printcontrol.h"
#include "platform/settings/registry.h"
#include "platform/spool/processspooler.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/indextab.h"
#include "platform/ui/modal.h"
#include "platform/ui/statuspanel.h"
#include "render/ticketrenderer.h"
#include "service/directprinting.h"
#include "service/operatoractions.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace kp::service {
namespace {

QPushButton* button(const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    return b;
}

// The layouts never receive these grids; they hold rows for other code to read, and the Qt parent
// deletes them.
ui::FlexGrid* hiddenGrid(QWidget* parent) {
    auto* g = new ui::FlexGrid(parent);
    g->hide();
    return g;
}

// Fills what the caller left empty with the program's own.
MainWindowHooks withDefaults(MainWindowHooks h) {
    // Each hook is tested by itself, so a caller can replace one and keep the rest. The defaults
    // are lambdas, which puts off reaching the spooler or the message window until the hook is
    // called.
    if (!h.tray) h.tray = std::make_unique<QtTrayIcon>();
    if (!h.timedMessage)
        h.timedMessage = [](const QString& message, int seconds) {
            kp::timedMessage().SHOWMSG(message, QVariant(seconds));
        };
    if (!h.installedPrinters) h.installedPrinters = [] { return spool::spooler().printers(); };
    // QCoreApplication::exit only tells the event loop to return; statements after a call to this
    // hook still run.
    if (!h.quit) h.quit = [](int code) { QCoreApplication::exit(code); };
    if (!h.service.printerState) h.service.printerState = [](const QString& p) { return QueryPrinterState(p); };
    return h;
}

}  // namespace

QString versionText() {
    return QStringLiteral("V%1.%2.%3").arg(os::versionMajor()).arg(os::versionMinor()).arg(os::versionRevision());
}

// Major 3 and minor 5 give "V35版", with no separator between the two numbers.
QString shortVersionText() {
    return QStringLiteral("V%1%2版").arg(os::versionMajor()).arg(os::versionMinor());
}

MainWindow::MainWindow(MainWindowHooks hooks) : hooks_(withDefaults(std::move(hooks))) {
    // The icon leaves the hooks here, so hooks_.tray is empty from now on and later code must use
    // tray_. This has to come before connectEvents, which sets the click handlers on tray_.
    tray_ = std::move(hooks_.tray);
    Timer1 = os::clock().createTimer();
    // Zero is also the interval endProgram gives both timers before it quits.
    Timer1->setInterval(0);
    TimerStart = os::clock().createTimer();
    TimerStart->setInterval(0);
    vsp = std::make_unique<printdoc::PrintControl>();
    buildControls();
    connectEvents();
    // Variants are filled in only together with the default ticket renderer. A caller that
    // supplies its own tmSlip keeps its variants exactly as passed, empty ones included.
    if (!hooks_.service.tmSlip) {
        hooks_.service.tmSlip = [this]() -> render::KPortRenderer& { return ticketRenderer(); };
        // The ticket renderer is made on first use: each variant reaches it
        // through a call of its own.
        const auto onWindow = [this](auto variant) -> render::VariantTicketCall {
            // Captures the member pointer and the window, not a renderer, so building these calls
            // creates nothing; ticketRenderer() runs at each print and yields the same object that
            // tmSlip returns.
            return [this, variant](const QString& pid, const QString& time, const QString& port,
                                   const QString& printer, const QString& list, const QString& item, bool preview) {
                return (ticketRenderer().*variant)(pid, time, port, printer, list, item, preview);
            };
        };
        render::VariantTickets& variants = hooks_.service.variants;
        if (!variants.PrintList58) variants.PrintList58 = onWindow(&render::TicketRenderer::PrintList58);
        if (!variants.ESCKPort) variants.ESCKPort = onWindow(&render::TicketRenderer::ESCKPort);
        if (!variants.PrintListItem) variants.PrintListItem = onWindow(&render::TicketRenderer::PrintListItem);
    }
    if (!hooks_.service.labels) hooks_.service.labels = [this]() -> labels::LabelRun& { return labelRenderer(); };
    // Must be built before hooks_.service is moved into ServiceControl below, because that move
    // may leave these members empty. It also has to follow the defaults above, or the actions
    // would start without a renderer.
    ActionDeps actionDeps{hooks_.service.connection, hooks_.service.tmSlip, hooks_.service.labels,
                          hooks_.service.param, hooks_.service.variants};
    // Start runs the start-up test slips under its own hold, before its
    // first scan.
    if (!hooks_.service.startUpTest)
        hooks_.service.startUpTest = [this] {
            // `actions` is still null when this lambda is stored and is looked up only when it
            // runs, so the start-up test must not be called until the constructor has created the
            // actions.
            actions->printStartUpTest();
            actions->showSlipErrors();
        };
    service = std::make_unique<ServiceControl>(*this, std::move(hooks_.service));
    actions = std::make_unique<OperatorActions>(*this, std::move(actionDeps));
    // Index 0 becomes COM1 and index 3 becomes COM4; MSCommKP relies on this order.
    for (std::size_t i = 0; i < serialPorts_.size(); ++i)
        serialPorts_[i] = std::make_unique<os::SerialPort>(QStringLiteral("COM%1").arg(i + 1));
    directPrinting = std::make_unique<DirectPrinting>(*this);
}

// Defaulted here and not in the header, because the unique_ptr members point to types the header
// only forward-declares, and deleting them needs the full definitions included above.
MainWindow::~MainWindow() = default;

os::SerialPort& MainWindow::MSCommKP(int index) {
    // Valid indexes are 1 to 4: 4 reaches element 3, while 0 and 5 throw. The check precedes the
    // cast, which would turn a negative index into a huge one.
    if (index < 1 || index > static_cast<int>(serialPorts_.size()))
        throw Error(err::SubscriptOutOfRange, QStringLiteral("MSCommKP(%1): no such port").arg(index));
    return *serialPorts_[static_cast<std::size_t>(index - 1)];
}

// The one place that makes the ticket renderer. Tickets, variants and reprints that use the
// defaults therefore share one object and its job numbering.
render::TicketRenderer& MainWindow::ticketRenderer() {
    if (!frmTMSlip_) frmTMSlip_ = std::make_unique<render::TicketRenderer>();
    return *frmTMSlip_;
}

labels::LabelRenderer& MainWindow::labelRenderer() {
    if (!frmL90_) frmL90_ = std::make_unique<labels::LabelRenderer>();
    return *frmL90_;
}

void MainWindow::buildControls() {
    setWindowTitle(QStringLiteral("送廚服務"));
    setWindowIcon(QApplication::style()->standardIcon(QStyle::SP_ComputerIcon));
    resize(820, 560);

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);

    auto* elaHead = new QFrame(central);
    elaHead->setObjectName(QStringLiteral("elaHead"));
    elaHead->setFrameShape(QFrame::StyledPanel);
    auto* head = new QHBoxLayout(elaHead);
    // The reference to the pointer is needed: with a plain `auto*` the new labels would not reach
    // lblHead, and the setText calls below would go through null pointers.
    for (auto*& l : lblHead) l = new QLabel(elaHead);
    lblHead[0]->setText(QStringLiteral("Galdrum"));
    lblHead[1]->setText(os::programTitle());
    lblHead[2]->setText(QStringLiteral("2000/00/00"));
    QFont big = lblHead[0]->font();
    // Scales the platform's default size instead of fixing one: 10 points become 14.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    lblHead[0]->setFont(big);
    lblHead[1]->setFont(big);
    head->addWidget(lblHead[0]);
    head->addSpacing(24);
    head->addWidget(lblHead[1], 1);
    head->addWidget(lblHead[2]);
    column->addWidget(elaHead);

    // The order of these tabs is fixed by tabPage_Switch, which takes index 1 for the queue and 2
    // for the log. A tab inserted before them would shift its actions to the wrong page.
    tabPage = new ui::IndexTab(central);
    tabPage->addTab(buildKitchenPortTab(), QStringLiteral("廚房印表機設定"));
    tabPage->addTab(buildQueueTab(), QStringLiteral("列印作業"));
    tabPage->addTab(buildLogTab(), QStringLiteral("作業紀錄"));
    column->addWidget(tabPage, 1);

    auto* elaSBar = new QFrame(central);
    elaSBar->setObjectName(QStringLiteral("elaSBar"));
    auto* bar = new QHBoxLayout(elaSBar);
    bar->setContentsMargins(0, 0, 0, 0);
    cmdExit = button(QStringLiteral("&Z結束"), elaSBar);
    elaMsg = new ui::StatusPanel(elaSBar);
    elaMsg->setMinimumHeight(cmdExit->sizeHint().height());
    lblStatus = new QLabel(QStringLiteral("連線狀態"), elaSBar);
    lblMode = new QLabel(QStringLiteral("作業模式"), elaSBar);
    for (QLabel* l : {lblStatus, lblMode}) {
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setMinimumWidth(90);
        l->setAlignment(Qt::AlignCenter);
    }
    bar->addWidget(cmdExit);
    bar->addWidget(elaMsg, 1);
    bar->addWidget(lblStatus);
    bar->addWidget(lblMode);
    column->addWidget(elaSBar);

    setCentralWidget(central);

    // Stays out of sight, yet its row changes still matter: fgList_AfterRowColChange shows cells
    // of the new row in the message panel.
    fgList = hiddenGrid(central);
}

QWidget* MainWindow::buildKitchenPortTab() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    fgKPort = new ui::FlexGrid(page);
    column->addWidget(fgKPort, 1);

    auto* buttons = new QHBoxLayout;
    cmdTestPrinter = button(QStringLiteral("印表機測試"), page);
    cmdSetKportPrinter = button(QStringLiteral("指定印表機"), page);
    cmdChangePrinter = button(QStringLiteral("印表機替換"), page);
    cmdPrintTest = button(QStringLiteral(" 測試 所有印表機"), page);
    cmdSET = button(QStringLiteral("更改設定"), page);
    // An explicitly hidden button stays hidden when its page is shown and takes no room in the
    // layout, although it is added to the row below.
    cmdSET->hide();
    for (QPushButton* b : {cmdTestPrinter, cmdSetKportPrinter, cmdChangePrinter, cmdPrintTest, cmdSET}) buttons->addWidget(b);
    buttons->addStretch(1);
    column->addLayout(buttons);

    auto* options = new QHBoxLayout;
    chkPrintKPortRED = new QCheckBox(QStringLiteral("出菜單表頭用紅色列印"), page);
    chkKPortForm = new QCheckBox(QStringLiteral("出菜單使用點單格式"), page);
    options->addWidget(chkPrintKPortRED);
    options->addWidget(chkKPortForm);
    options->addStretch(1);
    column->addLayout(options);

    auto* source = new QHBoxLayout;
    Label3 = new QLabel(QStringLiteral("資料庫檔案:"), page);
    txtDO3MDB = new QLineEdit(page);
    txtDO3MDB->setReadOnly(true);
    cmdFile = button(QStringLiteral("..."), page);
    cmdFile->hide();
    source->addWidget(Label3);
    source->addWidget(txtDO3MDB, 1);
    source->addWidget(cmdFile);
    column->addLayout(source);

    fgPrinterDscp = hiddenGrid(page);
    fgPrinterList = hiddenGrid(page);
    // One column of printer names below a heading row.
    fgPrinterList->setCols(1);
    fgPrinterList->setRows(1);
    fgPrinterList->setFixedRows(1);
    fgKPType = hiddenGrid(page);
    return page;
}

QWidget* MainWindow::buildQueueTab() {
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    // Switching to this tab scrolls the grid to its current row, and the exit steps save its
    // contents to a file.
    fg1 = new ui::FlexGrid(page);
    row->addWidget(fg1, 1);

    auto* side = new QVBoxLayout;
    cmdStart = button(QStringLiteral("啟動服務"), page);
    cmdStop = button(QStringLiteral("暫停服務"), page);
    // The window opens with the service stopped, so only the start button is offered at first.
    cmdStop->hide();
    cmdPrintRow = button(QStringLiteral("補印送廚"), page);
    cmdPrintRow->hide();
    chkHello = new QCheckBox(QStringLiteral("列印啟動測試頁"), page);
    chkHello->setChecked(true);
    Label2 = new QLabel(QStringLiteral("從選定資料開始列印"), page);
    // The element type is spelled out because the list mixes buttons, a check box and a label,
    // from which the compiler cannot deduce a common type.
    for (QWidget* w : std::initializer_list<QWidget*>{cmdStart, cmdStop, cmdPrintRow, chkHello, Label2}) side->addWidget(w);
    side->addStretch(1);
    row->addLayout(side);
    return page;
}

QWidget* MainWindow::buildLogTab() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    // On each switch to this tab, tabPage_Switch gives column 2 the width that columns 0 and 1
    // leave over.
    fgLog = new ui::FlexGrid(page);
    column->addWidget(fgLog);
    return page;
}

// Needs every control it names to exist already. Passing `this` as context makes Qt drop the
// connections when the window is destroyed, so no lambda outlives the window it captured.
void MainWindow::connectEvents() {
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
    connect(tabPage, &ui::IndexTab::Switch, this, [this](int oldTab, int newTab) { tabPage_Switch(oldTab, newTab); });
    connect(elaMsg, &ui::StatusPanel::Click, this, [this] { elaMsg_Click(); });
    connect(fgList, &ui::FlexGrid::AfterRowColChange, this,
            [this](int oldRow, int oldCol, int newRow, int newCol) { fgList_AfterRowColChange(oldRow, oldCol, newRow, newCol); });
    // The option boxes save themselves on every change, also one made from
    // code, as the renderer reads them from the per-user settings.
    connect(chkKPortForm, &QCheckBox::toggled, this, [](bool on) {
        // Exceptions are caught inside the slot because Qt does not support letting them pass
        // through its signal delivery.
        try {
            settings::SaveSetting(QStringLiteral("DO3"), QStringLiteral("KP"), QStringLiteral("KPortForm"),
                                  on ? QStringLiteral("Y") : QStringLiteral("N"));
        } catch (...) {
            ShowErrMsg(QStringLiteral("fmGaldrum_chkKPortForm_Click"));
        }
    });
    connect(chkPrintKPortRED, &QCheckBox::toggled, this, [](bool on) {
        try {
            settings::SaveSetting(QStringLiteral("DO3"), QStringLiteral("KP"), QStringLiteral("chkPrintKPortRED"),
                                  on ? QStringLiteral("Y") : QStringLiteral("N"));
        } catch (...) {
        }
    });
    // True asks Frame1_MouseDown to bring the window back; false only resets the cursor. Outside
    // tray mode both do nothing.
    tray_->onLeftClick = [this] { Frame1_MouseDown(true); };
    tray_->onOtherClick = [this] { Frame1_MouseDown(false); };
    // Form_KeyDown returns true only for Ctrl+End, which it turns into the exit steps; other keys
    // get false.
    ui::installKeyPreview(this, [this](QKeyEvent* e) { return Form_KeyDown(e); });
}

}  // namespace kp::service
