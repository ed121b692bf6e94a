/*
 * Converts between worksheet references such as "B2:C10" and rows and columns counted from 1.
 * Parsing splits a reference at its colon, then each side into letters and digits, and holds both
 * to the sheet's limits. The functions share no state, and text that does not parse comes back as
 * nullopt or 0, not as an exception.
 */
#include "foundation/workbook/xlsxcellref.h"

#include <algorithm>

namespace kp::xlsx {
namespace {

struct Cell {
    int row = 0;
    int column = 0;
};

std::optional<Cell> parseCell(QStringView ref) {
    qsizetype letters = 0;
    while (letters < ref.size() && ref[letters] >= u'A' && ref[letters] <= u'Z') ++letters;
    const QStringView digits = ref.mid(letters);
    // Seven digits are the length of kMaxRows and keep the sum below within an int. Refusing a
    // leading zero also refuses row 0.
    if (letters == 0 || digits.isEmpty() || digits.size() > 7 || digits[0] == u'0') return std::nullopt;
    int row = 0;
    for (QChar d : digits) {
        if (d < u'0' || d > u'9') return std::nullopt;
        row = row * 10 + (d.unicode() - u'0');
    }
    const int column = columnNumber(ref.first(letters));
    if (column == 0 || row > kMaxRows) return std::nullopt;
    return Cell{row, column};
}

}  // namespace

QString columnLetters(int column) {
    QString letters;
    // Letters have no zero digit, hence n - 1 at each step: 28 gives B (27 % 26 = 1), then 27 / 26
    // = 1 gives A, so "AB".
    for (int n = column; n > 0; n = (n - 1) / 26) letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

int columnNumber(QStringView letters) {
    if (letters.isEmpty() || letters.size() > 3) return 0;
    int column = 0;
    for (QChar c : letters) {
        if (c < u'A' || c > u'Z') return 0;
        column = column * 26 + (c.unicode() - u'A' + 1);
    }
    return column <= kMaxColumns ? column : 0;
}

std::optional<CellRange> parseRange(QStringView ref) {
    const qsizetype colon = ref.indexOf(u':');
    const auto first = parseCell(colon < 0 ? ref : ref.first(colon));
    const auto last = colon < 0 ? first : parseCell(ref.mid(colon + 1));
    if (!first || !last) return std::nullopt;
    // The corners may come in either order: "C10:A1" gives the same range as "A1:C10".
    return CellRange{std::min(first->row, last->row), std::min(first->column, last->column), std::max(first->row, last->row),
                     std::max(first->column, last->column)};
}

QString rangeRef(const CellRange& r) {
    const QString first = columnLetters(r.firstColumn) + QString::number(r.firstRow);
    if (r.firstRow == r.lastRow && r.firstColumn == r.lastColumn) return first;
    return first + u':' + columnLetters(r.lastColumn) + QString::number(r.lastRow);
}

CellRange united(const CellRange& a, const CellRange& b) {
    return {std::min(a.firstRow, b.firstRow), std::min(a.firstColumn, b.firstColumn), std::max(a.lastRow, b.lastRow),
            std::max(a.lastColumn, b.lastColumn)};
}

}  // namespace kp::xlsx
