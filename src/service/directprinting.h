#pragma once
// The main window's older per-item path: one slip per ordered item, as raw
// ESC/POS bytes over the serial ports COM1 to COM4 straight to an impact
// receipt printer that answers with status bytes, or for "EPSONTM" ports as
// the test slip on a Windows printer; and its two sample tickets. Nothing in
// the service calls it: the dispatcher prints order rounds.
//
// Each operation holds the busy guard for its work: while the service works
// it is refused with a text-log line, and a tick pumped inside it does
// nothing. Its boxes show once the guard is released.

#include <QString>
#include <functional>
#include <vector>

namespace kp::ui {
class GridModel;
}

namespace kp::service {

class MainWindow;

// The serial port a printer name selects: "COM1" to "COM4", compared
// exactly, give 1 to 4; every other name (also "com1" or "COM5") gives 0.
int serialPortIndex(const QString& printerName);

class DirectPrinting {
public:
    explicit DirectPrinting(MainWindow& window);

    // Opens the serial port of every kitchen port that names one and shows
    // its state in the kitchen-port grid: "連線正常" or "無法使用". Ports
    // named twice share one; an open port is not opened again.
    void InitMSComm();

    // Prints the item of row `pvRow` of the window's queue grid `fg1`.
    bool PrintRow(int pvRow);
    // Prints the item of row `pvRow` of an item queue laid out in 11
    // columns: 0 serial number, 2 order code, 3 order time, 4 item number,
    // 5 item name, 6 carried only, 7 quantity, 8 caption, 9 kitchen port,
    // 10 remark. True when the slip went out and the printer answered, or
    // the "EPSONTM" slip printed.
    bool PrintRow(const ui::GridModel& queue, int pvRow);

    // The sample item as a document on the Windows printer `pvPrinter`.
    void TestKP(const QString& pvPrinter);
    // The sample item as raw bytes to the serial port of every kitchen port
    // in grid order, with each printer's status reply as a hex dump; the run
    // ends at the first port without an open serial port.
    void TM_DirectCode();

private:
    bool printRow(const ui::GridModel& queue, int pvRow);
    void testKP(const QString& pvPrinter);
    void tmDirectCode();
    // Runs `work` under the busy guard; a failure is shown under `procName`
    // after the release, with every box `work` deferred.
    bool guarded(const QString& procName, const std::function<bool()>& work);
    void log(const QString& type, const QString& message);

    MainWindow& w_;
    std::vector<std::function<void()>> afterRelease_;
};

}  // namespace kp::service
