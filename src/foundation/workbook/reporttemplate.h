#pragma once
// A report appended to the sheet REPORT of a workbook template (.xlsx): one
// row per grid row, below the sheet's last used row and below any table or
// merged range on it, every cell as text without its surrounding blanks. Everything else in
// the workbook stays as it was, byte for byte, except that the workbook asks
// for its formulas to be computed when it is opened (so formulas over the
// report see the new rows). A table does not grow to hold the rows.

#include <QString>
#include <QStringList>
#include <vector>

namespace kp {

// Writes the template with the rows appended to `target` through one
// temporary file beside it, which replaces `target` only when complete;
// the two may be the same file. Raises xlsx::UnreadableWorkbook when the
// template is not a workbook, cannot be read or has no sheet REPORT, and
// kp::Error for any other failure (a grid past the sheet's last row or
// column, a target that cannot be written).
void appendReportToTemplate(const QString& templatePath, const QString& target, const std::vector<QStringList>& rows, int columns);

}  // namespace kp
