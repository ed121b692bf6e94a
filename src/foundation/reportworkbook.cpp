/*
 * Writes a grid of texts as a one-sheet workbook with libxlsxwriter. writeReportWorkbook has
 * replaceFileBy supply a temporary path, which writeWorkbookFile fills, while errors name the real
 * target. Library errors go through check or failed and are thrown, and the smart pointer then
 * closes a workbook still open.
 */
#include "foundation/reportworkbook.h"

#include "foundation/replacefile.h"
#include "foundation/sqlbind.h"
#include "platform/core/error.h"

#include <QFile>
#include <xlsxwriter.h>

#include <memory>

namespace kp {
namespace {

// Runs only when an exception leaves the workbook open; the result of closing is dropped, since an
// error is already on its way.
struct WorkbookCloser {
    void operator()(lxw_workbook* wb) const { workbook_close(wb); }
};
using WorkbookPtr = std::unique_ptr<lxw_workbook, WorkbookCloser>;

[[noreturn]] void failed(const QString& path, lxw_error e) {
    throw Error(err::PathFileAccess, QStringLiteral("Cannot write the workbook %1 (%2)").arg(path, QString::fromUtf8(lxw_strerror(e))));
}

void check(const QString& path, lxw_error e) {
    if (e != LXW_NO_ERROR) failed(path, e);
}

void writeCell(const QString& path, lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const QString& text) {
    // An empty text is no cell at all: the sheet reads back as empty there.
    if (text.isEmpty()) return;
    check(path, worksheet_write_string(sheet, row, col, text.toUtf8().constData(), nullptr));
}

void writeWorkbookFile(const QString& file, const QString& target, const std::vector<QStringList>& rows, int columns) {
    // Large grids: rows are flushed as they are written instead of kept.
    lxw_workbook_options options{};
    // In this mode a finished row cannot be revisited, so cells must be written row by row,
    // downwards.
    options.constant_memory = LXW_TRUE;
    WorkbookPtr wb(workbook_new_opt(QFile::encodeName(file).constData(), &options));
    if (!wb) failed(target, LXW_ERROR_CREATING_XLSX_FILE);
    lxw_worksheet* sheet = workbook_add_worksheet(wb.get(), "REPORT");
    if (!sheet) failed(target, LXW_ERROR_MEMORY_MALLOC_FAILED);
    for (int c = 0; c < columns; ++c) writeCell(target, sheet, 0, static_cast<lxw_col_t>(c), QStringLiteral("F%1").arg(c));
    // Row 0 holds the names, so grid row 0 lands in sheet row 1. A row shorter than `columns`
    // yields empty texts, hence no cells; extra texts are ignored.
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns; ++c)
            writeCell(target, sheet, static_cast<lxw_row_t>(r + 1), static_cast<lxw_col_t>(c), SQLParam(rows[r].value(c)));
    // The file is assembled on closing, so this result must be checked. release() keeps the
    // deleter from closing it twice.
    check(target, workbook_close(wb.release()));
}

}  // namespace

void writeReportWorkbook(const QString& path, const std::vector<QStringList>& rows, int columns) {
    replaceFileBy(path, [&](const QString& temp) { writeWorkbookFile(temp, path, rows, columns); });
}

}  // namespace kp
