#pragma once
// The table mark-up of the print control. A format is column formats separated
// by the cell separator, each an optional "<" (left), "^" (centred) or ">"
// (right) and a width in twips; no prefix is left; a trailing row separator
// is allowed. A body is rows ended by the row separator, cells separated by
// the cell separator. The separators are the control's TableSep, "|;" unless
// changed.

#include "platform/printdoc/document.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace kp::printdoc {

struct Column {
    int width = 0;
    Align align = Align::Left;
};

struct TableSeparators {
    QChar cell = u'|';
    QChar row = u';';
};

// The separators of a TableSep value: its first two characters; a missing
// one keeps the default.
TableSeparators separatorsOf(const QString& tableSep);

std::vector<Column> parseTableFormat(const QString& format, TableSeparators sep = {});

// How far a table reaches from the page's left edge, either way: a column
// edge beyond it (100 inches, far past any paper) stops there, so sums of
// widths from a format stay in range.
inline constexpr int kTableReach = 144000;

// The left edge of each column laid out from `left`, then the table's right
// edge, each within kTableReach.
std::vector<int> columnEdges(int left, const std::vector<Column>& columns);

// Rows of a body, each fitted to `columns` cells: missing cells are empty,
// extra cells are dropped. A body without a final row separator still ends
// its last row; an empty body has no rows.
QList<QStringList> parseTableBody(const QString& body, qsizetype columns, TableSeparators sep = {});

// `row` fitted to `columns` cells, as above.
QStringList fitRow(QStringList row, qsizetype columns);

}  // namespace kp::printdoc
