#pragma once
// Two questions put to the spooler about one printer, by its exact name:
// does it hold up queued work (QueryPrinterState), and a readable report of
// the printer and its queue (PrinterReport). Neither shows nor writes
// anything; a failure inside them reaches the caller.
//
// The texts are keyed by the Windows printer-status bits, which come from
// the print server's state through printerStatusBits().

#include <QString>
#include <QtGlobal>

namespace kp::spool {
class Spooler;
}

namespace kp {

// The problem texts of the set bits, in table order, each with its
// trailing blanks; "" when none of them has a text.
QString PrnStatusText(quint32 status);
// "印表機狀態 = " + the report texts of the set bits + CR LF ("備妥" for 0,
// "Unknown Status of <n>" when no bit has a text).
QString PrnStatusLine(quint32 status);

// The text before its first zero character; `text` is cut the same way.
QString CutAtNull(QString& text);
// A value of the printer record as the report shows it: one blank when the
// spooler has none.
QString PtrToString(const QString& value);

// "" when the printer has nothing to report, is not installed, or has no
// queued job; else its status text, or the text of the job at the head of
// the queue ("Off Line", "Paused", "Error", "Paper Out"). While the print
// server does not answer: "列印伺服器無法連線".
QString QueryPrinterState(const QString& psPrinter);
QString QueryPrinterState(const QString& psPrinter, const spool::Spooler& spooler);

// "" on success, with the printer part in `psInfo` and one block per queued
// job (or "No Print Jobs!") in `psJobs`; else the error text, and `psInfo`
// and `psJobs` as they came.
QString PrinterReport(const QString& psPrinter, QString& psInfo, QString& psJobs);
QString PrinterReport(const QString& psPrinter, QString& psInfo, QString& psJobs, const spool::Spooler& spooler);

}  // namespace kp
