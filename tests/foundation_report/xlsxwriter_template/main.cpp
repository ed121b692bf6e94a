// Writes a report template as libxlsxwriter makes it: a sheet REPORT with
// a styled heading row and a column with a width and a style, and a second
// sheet with a formula over REPORT. A program of its own: libxlsxwriter's
// minizip and QuaZip's copy of it cannot share one process.

#include <cstdio>
#include <xlsxwriter.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s file.xlsx\n", argv[0]);
        return 2;
    }
    lxw_workbook* wb = workbook_new(argv[1]);
    if (!wb) return 1;
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    lxw_format* amount = workbook_add_format(wb);
    format_set_num_format(amount, "#,##0");
    lxw_worksheet* report = workbook_add_worksheet(wb, "REPORT");
    lxw_worksheet* total = workbook_add_worksheet(wb, "Total");
    worksheet_set_column(report, 2, 2, 15, amount);
    worksheet_write_string(report, 0, 0, "品項", bold);
    worksheet_write_string(report, 0, 1, "客戶", bold);
    worksheet_write_string(report, 0, 2, "金額", bold);
    worksheet_write_formula(total, 0, 0, "=COUNTA(REPORT!A:A)", nullptr);
    return workbook_close(wb) == LXW_NO_ERROR ? 0 : 1;
}
