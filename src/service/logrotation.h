#pragma once
// The per-printer debug logs: each printer's "<name>.log" in the program
// folder, which the renderers write when LogMode is "Y". At a Start on a new
// business date the previous day moves to "<name>_Bak.log".

#include <QString>
#include <QStringList>
#include <functional>

namespace kp::service {

// True when LogMode is "Y" and the last rotation (registry application
// "kitchenprint", section "Log", key "LogDate") was on another business date.
bool printerLogRotationDue(const QString& logMode, const QString& opDate);

// Stores `opDate` as the date of the last rotation, then rotates the log of
// every distinct printer of `portPrinters` (network printers "\\..." and
// empty names left out) and starts its new day with "偵錯記錄啟動: " and the
// date. Returns the printers rotated, in order. A log that cannot be deleted
// or renamed is passed over. `doEvents` runs between the delete and the
// rename of each printer.
QStringList rotatePrinterLogs(const QString& folder, const QStringList& portPrinters, const QString& opDate,
                              const std::function<void()>& doEvents);

}  // namespace kp::service
