#pragma once
// A report cell's text as a workbook stores it, so that readers give back
// what the grid holds. Readers decode "_xHHHH_" in a cell's text as the
// character HHHH: every "_x" followed by four hex digits in the text gets
// its underscore written as "_x005F_", whatever follows the digits.
// Characters XML cannot hold (control characters but TAB and LF, U+FFFE,
// U+FFFF, half a surrogate pair) are written as "_xHHHH_". A cell
// holds at most 32,767 characters: a longer text is cut there, never inside
// a surrogate pair.

#include <QString>

namespace kp {

inline constexpr int kMaxCellCharacters = 32767;

struct WorkbookCellText {
    QString text;
    bool cut = false;
};

WorkbookCellText workbookCellText(const QString& text);

// The text-log line for a cut cell: the sheet, its row and column (from 1).
void logCutCell(const QString& sheet, int row, int column);

}  // namespace kp
