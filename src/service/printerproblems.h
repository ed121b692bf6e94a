#pragma once
// The printer-problem file of the business date: one line for each
// department-printer pair whose printer holds up queued work.

#include "service/printerpairs.h"

#include <QString>
#include <functional>
#include <vector>

namespace kp::service {

// "C:\RU35\EXE\KP_ERR_" + the business date "YYYYMMDD" + ".TXT", under the
// drive root.
QString printerProblemFile(const QString& opDateYMD);

// Deletes the file and writes it anew: the pair key, "出單機發生錯誤:" and
// the printer's problem text, one line per pair whose printer reports one,
// in pair order. No problem: no file. `printerState` is QueryPrinterState,
// which gives every printer a problem while the print server does not
// answer.
// A line that cannot be written is lost with an error record; a file that
// cannot be deleted raises an error.
void rebuildPrinterProblemFile(const QString& file, const std::vector<PrinterPair>& pairs,
                               const std::function<QString(const QString& printer)>& printerState);

}  // namespace kp::service
