/*
 * Parses table mark-up into columns and rows and computes where the columns lie. The column count
 * from parseTableFormat is what fitRow and parseTableBody take to make rows of equal length, and
 * columnEdges turns the same columns into positions.
 */
#include "platform/printdoc/tableformat.h"

#include <algorithm>

namespace kp::printdoc {

TableSeparators separatorsOf(const QString& tableSep) {
    TableSeparators sep;
    if (tableSep.size() >= 1) sep.cell = tableSep.at(0);
    if (tableSep.size() >= 2) sep.row = tableSep.at(1);
    return sep;
}

std::vector<Column> parseTableFormat(const QString& format, TableSeparators sep) {
    QString f = format.trimmed();
    if (f.endsWith(sep.row)) f.chop(1);
    std::vector<Column> columns;
    if (f.isEmpty()) return columns;
    // Empty pieces count: "100||200" is three columns, the middle one 0 wide.
    for (const QString& columnFormat : f.split(sep.cell)) {
        Column c;
        QString digits;
        for (QChar ch : columnFormat) {
            if (ch == u'<') c.align = Align::Left;
            else if (ch == u'^') c.align = Align::Center;
            else if (ch == u'>') c.align = Align::Right;
            else if (ch.isDigit()) digits += ch;
        }
        // No digits, or a number too large for int, gives width 0.
        c.width = digits.toInt();
        columns.push_back(c);
    }
    return columns;
}

std::vector<int> columnEdges(int left, const std::vector<Column>& columns) {
    // n columns give n + 1 edges: left 10 with widths 100 and 200 gives 10, 110, 310. Each sum is
    // made in long long and capped before it is narrowed to int.
    std::vector<int> edges{std::clamp(left, -kTableReach, kTableReach)};
    for (const Column& c : columns)
        edges.push_back(static_cast<int>(std::min<long long>(edges.back() + static_cast<long long>(std::max(c.width, 0)), kTableReach)));
    return edges;
}

QStringList fitRow(QStringList row, qsizetype columns) {
    if (row.size() > columns) row.resize(columns);
    while (row.size() < columns) row << QString();
    return row;
}

QList<QStringList> parseTableBody(const QString& body, qsizetype columns, TableSeparators sep) {
    QList<QStringList> rows;
    // split() turns an empty string into one empty piece, which would become a row.
    if (body.isEmpty()) return rows;
    QStringList lines = body.split(sep.row);
    // "a;b;" splits into "a", "b" and an empty piece that is no row.
    if (body.endsWith(sep.row)) lines.removeLast();
    for (const QString& line : lines) rows << fitRow(line.split(sep.cell), columns);
    return rows;
}

}  // namespace kp::printdoc
