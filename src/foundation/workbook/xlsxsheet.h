#pragma once
// Appending rows to a worksheet part without writing the part anew: the
// sheet's bytes are copied unchanged around the few places that change (the
// end of <sheetData>, the value of <dimension ref>), and the new rows are
// written in the sheet's main namespace with their text inline (the
// workbook's shared strings stay as they are).

#include "foundation/workbook/xlsxxmlscan.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QIODevice;

namespace kp::xlsx {

struct ColumnStyle {
    int first = 0;
    int last = 0;
    QString style;
};

// What appending needs to know of a worksheet.
struct SheetLayout {
    // The prefix of the main namespace at <sheetData> ("" for the default).
    QString prefix;
    // The highest row number among the rows of <sheetData> (a row without
    // "r" is the previous one + 1); 0 for an empty sheet.
    int lastRow = 0;
    // The last row of the sheet's merged ranges (0 without them): a merge
    // may reach below the last row and would hide cells written under it.
    int lastMergedRow = 0;
    std::vector<ColumnStyle> columnStyles;
    // The value of <dimension ref>, when the sheet has one.
    std::optional<ByteSpan> dimensionSpan;
    QString dimensionRef;
    // Where the rows go: an empty span before </sheetData>, or the whole
    // <sheetData/> element when it is empty.
    ByteSpan rowsGoHere;
    bool emptySheetData = false;
    // The relationship ids of the sheet's tables (<tablePart r:id>).
    QStringList tablePartIds;
};

// Raises UnreadableWorkbook for a part that is not a worksheet in the
// transitional names, has no <sheetData>, or is damaged.
SheetLayout readSheetLayout(const QByteArray& xml, const QString& part);

struct NewRows {
    int firstRow = 1;
    int count = 0;
    int columns = 0;
    // The text of one cell (row and column from 0).
    std::function<QString(int row, int column)> cellText;
    // Named in the text log when a cell is cut.
    QString sheetName;
};

// Writes the sheet with the rows appended (empty texts make no cell) and
// its dimension grown to cover them. Raises kp::Error when `out` fails.
void writeSheetWithRows(QIODevice& out, const QByteArray& xml, const SheetLayout& layout, const NewRows& rows);

}  // namespace kp::xlsx
