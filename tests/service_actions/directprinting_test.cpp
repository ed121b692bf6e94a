// The main window's direct serial path on pseudo-terminal printers: the
// per-item slip and the sample slips byte for byte, the printer's status
// reply, the refusals, and the busy guard around each operation.

#include "guardwatchingnotifier.h"
#include "loopwindow.h"
#include "slipworld.h"

#include "foundation/globals.h"
#include "platform/os/serialport.h"
#include "platform/printdoc/printcontrol.h"
#include "platform/printdoc/recording.h"
#include "platform/settings/registry.h"
#include "platform/text/cp950.h"
#include "platform/ui/flexgrid.h"
#include "service/directprinting.h"
#include "service/operatoractions.h"
#include "support/pty.h"

#include <QDir>
#include <gtest/gtest.h>

namespace kp::service {
namespace {

// fromHex skips characters that are not hex digits, so the blanks between the commands are only
// there for reading.
QByteArray H(const char* hex) { return QByteArray::fromHex(hex); }
// Code page 950 gives a Chinese character two bytes, so the padded widths expected below count it
// as two columns.
QByteArray T(const QString& line) { return text::toAnsi(line) + "\r\n"; }
const QString kRule(32, u'-');

// The per-item slip of the item queue row the tests add (order A1-2 at
// 12:00, serial 1001, item 3), printed at 14:05:09, and the status request.
QByteArray itemSlip(const QByteArray& nameLine, const QByteArray& quantityLine) {
    return H("1B6100 1C210C 1B2130") + T(QStringLiteral("   [A1-2]")) + H("1B2100 1C2100") +
           T(QStringLiteral("點單時間:12:00   印單時間: 05:09")) + T(QStringLiteral("檢查流水號: 1001")) +
           H("1B2100 1C2100") + T(QStringLiteral("  ")) + H("1C210C 1B2130") + T(QStringLiteral("  項次-3")) +
           H("1B2100 1C2100") + T(kRule) + H("1C210C 1B2130") + nameLine + quantityLine + H("1B2100 1C2100") +
           T(kRule) + H("1B640A 1B6901") + H("1D61FF");
}

// The sample slip of the serial sample ticket, printed at 14:05:09.
QByteArray sampleSlip() {
    // Has 1C2108 where the item slip has 1C210C, so a change to the bytes of one slip does not
    // carry over to the other.
    return H("1B6100 1C2108 1B2130") + T(QStringLiteral("     [桌號-輪序]")) + H("1B2100 1C2100") +
           T(QStringLiteral("點單時間: 12:34     印單時間: 05:09")) + T(QStringLiteral("檢查流水號: 10101010")) +
           H("1B2100 1C2100") + T(QStringLiteral("  ")) + H("1C2108 1B2130") +
           T(QStringLiteral("       項次 - 99")) + H("1B2100 1C2100") + T(kRule) + H("1C2108 1B2130") +
           T(QStringLiteral("紅燒獅子頭+青椒牛肉絲特餐-5人份")) + T(QStringLiteral("      重紅/特級辣 x100")) +
           H("1B2100 1C2100") + T(kRule) + H("1B640A 1B6901") + H("1D61FF");
}

// A test adds its ports with serialPort before open(), because the window reads them while it
// loads. InitMSComm then opens the serial ones, and item() supplies the rows to print. The
// pseudo-terminals act as the printers on COM1 to COM3, and what was sent is read back with
// drain().
class DirectPath : public ::testing::Test {
protected:
    DirectPath() {
        com1.mapAs(QStringLiteral("COM1"));
        com2.mapAs(QStringLiteral("COM2"));
        com3.mapAs(QStringLiteral("COM3"));
        // COM4 is a mapped port whose device does not exist, so it gets as far as being opened and
        // fails there.
        settings::SaveSetting(QStringLiteral("kitchenprint"), QStringLiteral("Ports"), QStringLiteral("COM4"),
                              t.world.env.path(QStringLiteral("no-such-device")));
        // Eleven columns to match the values item() appends; the single fixed row is the heading,
        // so the first item lands in row 1.
        items.setCols(11);
        items.setRows(1);
        items.setFixedRows(1);
    }

    MainWindow& open() {
        MainWindow& w = t.open();
        w.TimerStart->setInterval(0);  // no delayed start in the middle of a test
        return w;
    }
    // A row of the 11-column item queue: order A1-2 at 12:00, serial 1001,
    // item 3, column 6 "c6"; returns its row number.
    int item(const QString& kitchenPort, const QString& name = QStringLiteral("炒飯"),
             const QString& quantity = QStringLiteral("2"), const QString& caption = {}, const QString& remark = {}) {
        // Columns count from 0: the name is 5, the quantity 7, the caption 8, the port 9 and the
        // remark 10. The printing code gets nothing but the grid and a row number, so this order
        // must match what it reads.
        items.appendRow({QStringLiteral("1001"), QStringLiteral("x"), QStringLiteral("A1-2"), QStringLiteral("12:00"),
                         QStringLiteral("3"), name, QStringLiteral("c6"), quantity, caption, kitchenPort, remark});
        // rows() counts the heading too, so the last index is one less.
        return items.rows() - 1;
    }
    // The operation log, one "type|message" a line.
    QStringList logLines() const {
        QStringList out;
        for (int r = 1; r < t.w->fgLog->Rows(); ++r)
            out << t.w->fgLog->TextMatrix(r, 1) + u'|' + t.w->fgLog->TextMatrix(r, 2);
        return out;
    }
    // One text for each port, in grid order. It stays empty for a port that InitMSComm has not
    // marked, be it not yet tried or not accepted.
    QStringList portStates() const {
        QStringList out;
        for (int r = 1; r < t.w->fgKPort->Rows(); ++r) out << t.w->fgKPort->TextMatrix(r, MainWindow::kPortStateCol);
        return out;
    }
    // The printer on COM1 answers `reply` once the status request is out.
    void answerOnCom1(const QByteArray& reply) {
        // Runs whenever the code under test pumps events while it waits. The reply goes out at the
        // first pump only; answered lives in the lambda, so each call of answerOnCom1 arms a new
        // one. An empty reply leaves the printer silent, but the state of the busy guard is still
        // noted.
        t.world.env.clock.onDoEvents = [this, reply, answered = false]() mutable {
            heldWhileWaiting = t.w->busy.held();
            if (answered || reply.isEmpty()) return;
            answered = true;
            com1.reply(reply);
        };
    }
    // For the default type, printer is a COM port name; for EPSONTM it is the name of a Windows
    // printer. Mind the order of arguments: kitchenPort takes the type before the printer.
    void serialPort(const char* code, const char* printer, const char* type = "PLIST") {
        t.world.kitchenPort(QLatin1String(code), QLatin1String(type), QString::fromUtf8(printer));
    }

    test::LoopWindow t;
    test::Pty com1;
    test::Pty com2;
    test::Pty com3;
    ui::GridModel items;
    bool heldWhileWaiting = false;
};

TEST_F(DirectPath, PrintRowSendsTheItemSlip) {
    struct Case {
        const char* what;
        QString name, quantity, caption, remark;
        // The name line is filled or cut to 20 columns: 炒飯 takes 4 and gets 16 blanks, and of the
        // long name ten characters remain. A tab turns into a blank, so 炒 飯 takes 5 and gets 15;
        // the ESC in the remark is dropped and its CR LF leaves one blank. 한 prints as one
        // question mark, giving 3 + 17. Quantities lose needless digits, 1.50 to 1.5, and abc
        // counts as 0.
        QByteArray nameLine, quantityLine;
        // The log keeps what the paper cannot hold: the whole name, the caption behind a dash, and
        // 한 itself.
        QString logged;
    } cases[] = {
        {"remark", QStringLiteral("炒飯"), QStringLiteral("2"), {}, QStringLiteral("少辣"),
         T(QStringLiteral("炒飯") + QString(16, u' ')), T(QStringLiteral("      少辣 x2")),
         QStringLiteral("A1-2 - 炒飯 X2")},
        {"no remark, quantity not a number", QStringLiteral("炒飯"), QStringLiteral("abc"), {}, {},
         T(QStringLiteral("炒飯") + QString(16, u' ')), T(QStringLiteral("      X0")), QStringLiteral("A1-2 - 炒飯 X0")},
        {"long name with caption", QStringLiteral("一二三四五六七八九十特餐"), QStringLiteral("1.50"),
         QStringLiteral("5人份"), {}, T(QStringLiteral("一二三四五六七八九十")), T(QStringLiteral("      X1.5")),
         QStringLiteral("A1-2 - 一二三四五六七八九十特餐-5人份 X1.5")},
        {"control characters", QStringLiteral("炒\t飯"), QStringLiteral("2"), {}, QStringLiteral("少\x1B""E辣\r\n"),
         T(QStringLiteral("炒 飯") + QString(15, u' ')), T(QStringLiteral("      少E辣  x2")),
         QStringLiteral("A1-2 - 炒 飯 X2")},
        {"outside code page 950", QStringLiteral("炒한"), QStringLiteral("2"), {}, {},
         T(QStringLiteral("炒?") + QString(17, u' ')), T(QStringLiteral("      X2")), QStringLiteral("A1-2 - 炒한 X2")},
    };
    serialPort("K1", "COM1");
    MainWindow& w = open();
    w.directPrinting->InitMSComm();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Leaves the heading row only, so logLines() returns the lines of this case alone.
        w.fgLog->setRows(1);
        // Armed before the call, since PrintRow waits for the reply before it returns.
        answerOnCom1(H("1400000F"));
        const int row = item(QStringLiteral("K1"), c.name, c.quantity, c.caption, c.remark);

        EXPECT_TRUE(w.directPrinting->PrintRow(items, row));

        const QByteArray expected = itemSlip(c.nameLine, c.quantityLine);
        // Compared as hex text, so a failure shows which command differs.
        EXPECT_EQ(com1.drain(expected.size()).toHex(' '), expected.toHex(' '));
        // Each reply byte is logged in decimal behind a dash: 14 00 00 0F becomes -20-0-0-15.
        EXPECT_EQ(logLines(), (QStringList{QStringLiteral("送廚:K1/COM1|") + c.logged,
                                           QStringLiteral("U210回應碼|-20-0-0-15")}));
        EXPECT_TRUE(heldWhileWaiting);
    }
    // The record still holds the last row printed, with serial, item number and quantity turned
    // from text into numbers.
    const OrderIRecord& r = w.actions->fvOrderI;
    EXPECT_EQ(r.RNo, 1001);
    EXPECT_EQ(r.OrderPID, QStringLiteral("A1-2"));
    EXPECT_EQ(r.ListNo, 3);
    EXPECT_EQ(r.ItemType, QStringLiteral("c6"));
    EXPECT_EQ(r.Qty, 2);
    EXPECT_EQ(r.KPort, QStringLiteral("K1"));
    // Held during the wait for the reply, the guard has to be free once PrintRow has returned.
    EXPECT_FALSE(w.busy.held());
}

TEST_F(DirectPath, PrintRowLogsTheStatusReply) {
    // Four bytes count as an answer. Two do not, yet they are logged before the line that says the
    // printer gave none; with no bytes at all the first line has an empty text.
    struct Case {
        const char* reply;
        bool result;
        QStringList logged;
    } cases[] = {
        {"1400000F", true, {QStringLiteral("U210回應碼|-20-0-0-15")}},
        {"1400", false, {QStringLiteral("U210回應碼|-20-0"), QStringLiteral("U210回應碼|印表機沒有回應:COM1")}},
        {"", false, {QStringLiteral("U210回應碼|"), QStringLiteral("U210回應碼|印表機沒有回應:COM1")}},
    };
    serialPort("K1", "COM1");
    MainWindow& w = open();
    w.directPrinting->InitMSComm();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        w.fgLog->setRows(1);
        answerOnCom1(H(c.reply));
        EXPECT_EQ(w.directPrinting->PrintRow(items, item(QStringLiteral("K1"))), c.result);
        // The first line reports the slip as sent, whatever the status turns out to be, so it is
        // skipped here.
        EXPECT_EQ(logLines().mid(1), c.logged);
        // Takes this slip off the line, so that it does not pile up in front of the next case.
        com1.drain();
    }
}

TEST_F(DirectPath, PrintRowRefusalsWriteNothing) {
    serialPort("K1", "COM1");
    serialPort("KL", "com1");
    serialPort("K5", "COM5");
    serialPort("K4", "COM4");  // a device that cannot be opened
    MainWindow& w = open();
    // Tries a port that must be refused and returns the newest log line. The part behind the bar
    // must equal gMsg, so the reason is left there as well as in the log.
    const auto lastLine = [&](const QString& port) {
        EXPECT_FALSE(w.directPrinting->PrintRow(items, item(port)));
        EXPECT_EQ(logLines().last().section(u'|', 1), gMsg);
        return logLines().last();
    };
    // Before the ports are opened.
    EXPECT_EQ(lastLine(QStringLiteral("K1")), QStringLiteral("設定Err|送廚出口無法連接"));

    w.directPrinting->InitMSComm();
    // An empty port and P are items not meant for the kitchen now; the others are errors. K9 has
    // no row, and k1 shows that port codes are matched by case. com1 and COM5 are refused as
    // settings, whereas COM4 is a valid setting that could not be opened.
    struct Case {
        const char* port;
        const char* logged;
    } cases[] = {
        {"", "|本項次不送廚"},
        {"P", "PS|本項次暫停送廚"},
        {"K9", "Error|送廚出口沒有定義"},
        {"k1", "Error|送廚出口沒有定義"},
        {"KL", "設定Err|送廚出口設定錯誤"},
        {"K5", "設定Err|送廚出口設定錯誤"},
        {"K4", "設定Err|送廚出口無法連接"},
    };
    for (const Case& c : cases) EXPECT_EQ(lastLine(QLatin1String(c.port)), QString::fromUtf8(c.logged)) << c.port;
    // Read once after all the attempts, the one before InitMSComm included: none may have put a
    // byte on the line.
    EXPECT_EQ(com1.drain(), QByteArray());
}

TEST_F(DirectPath, RefusedWhileTheServiceWorks) {
    serialPort("K1", "COM1");
    MainWindow& w = open();
    {
        // Holds the guard to the end of this block, as a running service step would, so each of
        // the four calls has to give up at once.
        auto tick = w.busy.takeQuietly();
        w.directPrinting->InitMSComm();
        EXPECT_FALSE(w.directPrinting->PrintRow(items, item(QStringLiteral("K1"))));
        w.directPrinting->TestKP(QStringLiteral("K1"));
        w.directPrinting->TM_DirectCode();
    }
    // One port, still without a state: InitMSComm did not get as far as marking it.
    EXPECT_EQ(portStates(), QStringList{QString()});
    EXPECT_FALSE(w.MSCommKP(1).PortOpen());
    EXPECT_TRUE(logLines().isEmpty());
    // TestKP would have drawn its sample here.
    EXPECT_EQ(w.vsp->document(), nullptr);
    // A refusal goes to the text log under the name of the action; the log grid stays empty.
    for (const char* action : {"InitMSComm", "PrintRow", "TestKP", "TM_DirectCode"})
        EXPECT_TRUE(t.world.textLog().contains(QStringLiteral("服務作業進行中, 不執行: ") + QLatin1String(action)))
            << action;
}

TEST_F(DirectPath, FailuresAreReportedWithTheServiceFree) {
    serialPort("K1", "COM1");
    // Gives the window's own queue one row, which together with the heading makes the two asserted
    // below.
    t.world.item(QStringLiteral("A1"), QStringLiteral("12:00:00"), QStringLiteral("K1"));
    MainWindow& w = open();
    w.directPrinting->InitMSComm();
    GuardWatchingNotifier boxes(w.busy);

    // The window's queue has five columns, not the item queue's eleven.
    ASSERT_EQ(w.fg1->Rows(), 2);
    // Called with a row number only, PrintRow works on the window's queue.
    EXPECT_FALSE(w.directPrinting->PrintRow(1));
    // The printer's line is gone.
    com1.hangUp();
    EXPECT_FALSE(w.directPrinting->PrintRow(items, item(QStringLiteral("K1"))));
    w.directPrinting->TM_DirectCode();

    // One box for each failing call, shown after the guard was given back. If it were still held,
    // the service would be refused its work for as long as the box is open.
    EXPECT_EQ(boxes.heldDuringBox, (std::vector<bool>{false, false, false}));
    const QString errors = t.world.errorLog();
    // The short row and the dead line both fail in PrintRow; the third failure is logged under
    // TM_DirectCode.
    EXPECT_EQ(errors.count(QStringLiteral("處理程序: (fmGaldrum_PrintRow)")), 2);
    EXPECT_TRUE(errors.contains(QStringLiteral("處理程序: (TM_DirectCode)")));
    EXPECT_TRUE(errors.contains(QString::number(os::SerialPort::kWriteFailed)));
}

TEST_F(DirectPath, InitMSCommOpensEachNamedPortOnce) {
    // K1 and K2 share COM2, so one opening has to mark both rows. COM1 is named by K4, which is no
    // serial port, and by K5 in lower case, which is not accepted, so it must stay closed.
    serialPort("K1", "COM2");
    serialPort("K2", "COM2", "EPSON2C");
    serialPort("K3", "COM4");             // cannot be opened
    serialPort("K4", "COM1", "EPSONTM");  // prints on a Windows printer
    serialPort("K5", "com1");
    t.world.item(QStringLiteral("A1"), QStringLiteral("12:00:00"), QStringLiteral("K1"));
    MainWindow& w = open();
    const int pumps = t.world.env.clock.doEventsCalls;

    w.directPrinting->InitMSComm();

    const QStringList opened{QStringLiteral("連線正常"), QStringLiteral("連線正常"), QStringLiteral("無法使用"),
                             QString(), QString()};
    EXPECT_EQ(portStates(), opened);
    EXPECT_EQ(t.world.env.clock.doEventsCalls - pumps, 2);  // before opening COM2 and COM4
    EXPECT_TRUE(w.MSCommKP(2).PortOpen());
    EXPECT_EQ(w.MSCommKP(2).Tag, QStringLiteral("OPEN"));
    // Only a port that was opened gets the OPEN tag; the failed COM4 keeps an empty one.
    EXPECT_EQ(w.MSCommKP(4).Tag, QString());
    EXPECT_FALSE(w.MSCommKP(1).PortOpen());

    // Once more: the open port stays open, the failed one is tried again.
    w.directPrinting->InitMSComm();
    EXPECT_EQ(portStates(), opened);
    // From 2 to 3: one more pump, for COM4 alone.
    EXPECT_EQ(t.world.env.clock.doEventsCalls - pumps, 3);

    // The dispatcher still routes by PrintList.
    for (int r = 1; r < w.fgKPort->Rows(); ++r) EXPECT_EQ(w.fgKPort->TextMatrix(r, 4), QStringLiteral("Y"));
    t.start();
    ASSERT_FALSE(t.tm.calls.empty());
    EXPECT_EQ(test::callText(t.tm.calls[0]).section(u'|', 0, 1), QStringLiteral("COM2|Y"));

    // A reload of the grid starts the state column empty again.
    w.reloadKitchenPorts();
    // Five empty strings, one for each port.
    EXPECT_EQ(portStates(), QStringList(5));
}

TEST_F(DirectPath, EpsonTmPortsPrintTheTestSlip) {
    serialPort("K1", "K1", "EPSONTM");
    serialPort("K2", "NOPE", "EPSONTM");
    MainWindow& w = open();
    // InitMSComm is not called in this test: an EPSONTM port prints through the spooler and needs
    // no open COM port.
    EXPECT_TRUE(w.directPrinting->PrintRow(items, item(QStringLiteral("K1"), QStringLiteral("炒飯"))));
    EXPECT_TRUE(logLines().isEmpty());
    // The spooler keeps a job as a file in the printer's folder with the order in its name, so one
    // match means one slip.
    EXPECT_EQ(QDir(t.printers->root() + QStringLiteral("/K1")).entryList({QStringLiteral("*A1-2*")}, QDir::Files).size(),
              1);

    EXPECT_FALSE(w.directPrinting->PrintRow(items, item(QStringLiteral("K2"))));
    EXPECT_EQ(logLines(), QStringList{QStringLiteral("列印失敗|NOPE未安裝")});
}

TEST_F(DirectPath, SampleTicketsGoToEverySerialPortUntilOneIsNot) {
    // The run follows the grid and ends at K3, the first port that is not serial. K4 comes after
    // it and gets nothing, although its printer on COM3 could print.
    serialPort("K1", "COM1");
    serialPort("K2", "COM2");
    serialPort("K3", "K1", "EPSONTM");
    serialPort("K4", "COM3");
    MainWindow& w = open();
    w.directPrinting->InitMSComm();
    int pauses = 0;
    const std::size_t sleptBefore = t.world.env.clock.sleeps.size();
    t.world.env.clock.onSleep = [&] {
        // The first pause follows the slip for K1, so the reply belongs to that port; the second
        // pause is K2's and brings none.
        if (++pauses == 1) com1.reply(H("140080FF"));  // COM2's printer stays silent
    };

    w.directPrinting->TM_DirectCode();

    const QByteArray expected = sampleSlip();
    EXPECT_EQ(com1.drain(expected.size()).toHex(' '), expected.toHex(' '));
    EXPECT_EQ(com2.drain(expected.size()).toHex(' '), expected.toHex(' '));
    EXPECT_EQ(com3.drain(), QByteArray());
    const QString sent = QStringLiteral("紅燒獅子頭+青椒牛肉絲特餐-5人份 X100");
    // Here the reply is logged in hex after a line break and a dot, not in decimal as PrintRow
    // does. A silent printer still gets its line, with nothing behind the colon, and does not end
    // the run.
    EXPECT_EQ(logLines(), (QStringList{QStringLiteral("送廚:K1/COM1|") + sent,
                                       QStringLiteral("K1測試|U210回應碼:\r\n.14 00 80 FF "),
                                       QStringLiteral("送廚:K2/COM2|") + sent, QStringLiteral("K2測試|U210回應碼:"),
                                       QStringLiteral("設定Err|送廚出口設定錯誤")}));
    const std::vector<qint64>& sleeps = t.world.env.clock.sleeps;
    // One pause of 500 for each slip sent and none for K3; the sleeps from before the call are
    // left out.
    EXPECT_EQ(std::vector<qint64>(sleeps.begin() + static_cast<std::ptrdiff_t>(sleptBefore), sleeps.end()),
              (std::vector<qint64>{500, 500}));
    // Still the title of K2, the last port that was tested.
    EXPECT_EQ(gTemp, QStringLiteral("K2測試"));
}

TEST_F(DirectPath, TestKPDrawsTheSampleOnAWindowsPrinter) {
    MainWindow& w = open();
    w.vsp = std::make_unique<printdoc::PrintControl>(
        *t.printers, printdoc::PrinterProfiles(t.world.env.path(QStringLiteral("profiles.ini"))));
    const auto recording = std::make_shared<printdoc::RecordingBackend>();
    w.vsp->setBackend(printdoc::OutputKind::Pdf, recording);
    // Both output kinds share one recording backend, so the page is recorded whichever of them the
    // printer uses.
    w.vsp->setBackend(printdoc::OutputKind::EscPos, recording);
    GuardWatchingNotifier boxes(w.busy);
    // An old message that must not leak into the result: the log line expected below has no text
    // behind the bar.
    gMsg = QStringLiteral("stale");

    w.directPrinting->TestKP(QStringLiteral("K1"));

    const QStringList expected{
        QStringLiteral("black Arial 12 bold [桌號-輪序]"),
        QStringLiteral("black Arial 10  點單時間: 12:34     印單時間: 05:09"),
        QStringLiteral("black Arial 10  檢查流水號: 10101010"),
        QStringLiteral("black Arial 16 bold  項次 - 99"),
        QStringLiteral("cell 一二三四五六七八九十特餐-5人份|12"),
        QStringLiteral("black Arial 16 bold 重紅/特級辣"),
    };
    EXPECT_EQ(test::documentContent(w.vsp->document()), expected);
    EXPECT_EQ(w.vsp->TextAlign(), 1);
    EXPECT_EQ(w.vsp->MarginLeft(), 0);
    EXPECT_EQ(t.printers->jobs(QStringLiteral("K1"), spool::WhichJobs::All).size(), 1);
    EXPECT_EQ(logLines(), QStringList{QStringLiteral("K1送廚測試|")});
    EXPECT_TRUE(boxes.boxes.empty());

    // Printer names are compared exactly.
    w.directPrinting->TestKP(QStringLiteral("k1"));
    EXPECT_EQ(boxes.boxes, std::vector<QString>{QStringLiteral("沒有安裝廚房印表機:k1")});
    EXPECT_EQ(boxes.heldDuringBox, std::vector<bool>{false});
    // Still the job and the log line of the first call; a printer that is not found adds neither.
    EXPECT_EQ(t.printers->jobs(QStringLiteral("K1"), spool::WhichJobs::All).size(), 1);
    EXPECT_EQ(logLines().size(), 1);
}

}  // namespace
}  // namespace kp::service
