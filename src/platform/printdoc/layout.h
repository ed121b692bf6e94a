#pragma once
// Lays out the drawing operations of the print control onto one page, at the
// current point, with the control's attributes.

#include "platform/printdoc/attributes.h"
#include "platform/printdoc/document.h"
#include "platform/printdoc/measurer.h"
#include "platform/printdoc/tableformat.h"

namespace kp::printdoc {

// Horizontal padding inside a table cell, twips.
inline constexpr int kCellPadding = 20;

struct TableInput {
    std::vector<Column> columns;
    QList<QStringList> rows;  // the header row first when there is one
    bool hasHeader = false;
    QString format;
    QVariant fourthArg;
};

class Layout {
public:
    Layout(const Attributes& attr, Cursor& cursor, Page& page, TextMeasurer& measurer);

    // Text at the current point; each CR LF returns to the left margin and
    // advances a line; otherwise X advances and Y stays. With `wrapsText` a
    // piece too long for the rest of the line goes on at the left margin of
    // the next lines, and the line stays open after its last part.
    void text(const QString& s);
    // Wrapped at the page's printable width minus the right margin, aligned
    // by TextAlign; the first line goes on from the current X. Leaves Y below
    // the last line and X at the left margin; an empty one advances a line.
    void paragraph(const QString& s);
    // A table at the left margin, below the open line if there is one. Cells
    // wrap in their column, a CR LF in a cell breaks its line, a row is as
    // high as its tallest cell. Leaves Y below the table, X at the margin.
    void table(const TableInput& t);
    // A line; the current point does not move.
    void line(int x1, int y1, int x2, int y2);

private:
    int lineHeight();
    int rightLimit() const { return page_.width - attr_.marginRight; }
    void endLine(int height);
    // Text that stays on its line: placed, X moves past it, the line is open.
    void onLine(const TextRun& r);
    void wrappedText(const QString& piece, int height);
    TextRun run(int x, int y, const QString& s, int height);
    // A wrapped line: a number wider than `width` prints whole, smaller.
    TextRun fittedRun(int x, int y, const QString& s, int width, int height);
    void place(const TextRun& r);
    void place(Element e, int bottom);
    int tableRow(const TableInput& t, int row, int top);
    std::vector<TextRun> cellLines(const QString& text, int x, int width, Align align, int top, int lineHeight, int& bottom);
    void drawBorders(const TableInput& t, const std::vector<int>& rowEdges);

    const Attributes& attr_;
    Cursor& cursor_;
    Page& page_;
    TextMeasurer& measurer_;
    FontFace font_;
};

}  // namespace kp::printdoc
