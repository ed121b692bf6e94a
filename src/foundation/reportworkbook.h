#pragma once
// A report grid as a new .xlsx workbook: one sheet "REPORT", its first row
// the column names F0 … Fn-1, then one row per grid row, every cell written
// as text without its surrounding blanks.

#include <QString>
#include <QStringList>
#include <vector>

namespace kp {

// Writes the workbook to `path` (through a temporary file beside it, so an
// existing file is replaced only by a complete workbook). Raises kp::Error
// when the workbook cannot be written.
void writeReportWorkbook(const QString& path, const std::vector<QStringList>& rows, int columns);

}  // namespace kp
