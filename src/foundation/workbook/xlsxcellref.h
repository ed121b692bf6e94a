#pragma once
// Cell references of a worksheet: columns in base-26 letters (A … Z, AA …,
// up to XFD), rows from 1, and ranges such as "A1:C10".

#include <QString>
#include <QStringView>
#include <optional>

namespace kp::xlsx {

inline constexpr int kMaxRows = 1048576;
inline constexpr int kMaxColumns = 16384;

// "A" for 1, "Z" for 26, "AA" for 27, "XFD" for 16384.
QString columnLetters(int column);

// The column of a reference's letters, 0 when they are none or past XFD.
int columnNumber(QStringView letters);

struct CellRange {
    int firstRow = 1;
    int firstColumn = 1;
    int lastRow = 1;
    int lastColumn = 1;
};

// "B2" or "A1:C10"; nullopt for anything else or a cell outside a sheet.
std::optional<CellRange> parseRange(QStringView ref);

// "A1" for one cell, else "A1:C10".
QString rangeRef(const CellRange& range);

// The smallest range holding both.
CellRange united(const CellRange& a, const CellRange& b);

}  // namespace kp::xlsx
