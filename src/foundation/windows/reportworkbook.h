#pragma once
// A report grid as a new .xlsx workbook: one sheet "REPORT", its first row
// the column names F0 … Fn-1, then one row per grid row, every cell written
// as text without its surrounding blanks (and as a workbook stores text, so
// that it reads back as the grid holds it).

#include <QString>
#include <QStringList>
#include <vector>

namespace kp {

// Writes the workbook to `path` through one temporary file beside it, which
// replaces an existing file only when complete. Raises kp::Error when the
// workbook cannot be written or the grid does not fit on a sheet.
void writeReportWorkbook(const QString& path, const std::vector<QStringList>& rows, int columns);

}  // namespace kp
