#pragma once
// Lays out the drawing operations of the print control onto one page, at the
// current point, with the control's attributes.

#include "platform/printdoc/attributes.h"
#include "platform/printdoc/document.h"
#include "platform/printdoc/measurer.h"
#include "platform/printdoc/tableformat.h"

#include <QStringList>
#include <functional>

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

// Starts a new page and returns it, the current point at the top margin.
using NextPage = std::function<Page&()>;

class Layout {
public:
    // With `nextPage` (paper pages) a paragraph line, a text line that ends,
    // or a table row that would pass the bottom margin goes onto a new page;
    // without it the page never breaks by itself. `wrapsAlways`: Text wraps
    // whatever the attributes say (receipt paper, whose right edge cuts).
    Layout(const Attributes& attr, Cursor& cursor, Page& page, TextMeasurer& measurer, NextPage nextPage = {},
           bool wrapsAlways = false);

    // Text at the current point; each CR LF returns to the left margin and
    // advances a line; otherwise X advances and Y stays. With `wrapsText` a
    // piece too long for the rest of the line goes on at the left margin of
    // the next lines, and the line stays open after its last part. Centred
    // or right-aligned text puts each line between the margins at its Y,
    // whatever X was.
    void text(const QString& s);
    // Wrapped at the page's printable width minus the right margin, aligned
    // by TextAlign; the first line goes on from the current X. Leaves Y below
    // the last line and X at the left margin; an empty one advances a line.
    void paragraph(const QString& s);
    // A table at the left margin, below the open line if there is one. Cells
    // wrap in their column, a CR LF in a cell breaks its line, a row is as
    // high as its tallest cell. A number wider than its cell prints smaller,
    // down to the cell's floor; an amount still wider there breaks once, at
    // the blank inside its prefix or suffix, and its row grows a line. A
    // number keeps a blank's width from the text before it on its line,
    // shrinking for it down to the same floor. A number that fits its cell
    // in none of these ways prints whole on a line of its own under its row,
    // right-aligned across the row, at the cell's size or the largest that
    // fits there, and the row grows by that line. Columns that add up to
    // more than the room between the margins are narrowed to it, in
    // proportion. Leaves Y below the table, X at the margin.
    void table(const TableInput& t);
    // A line, cut at the page's left and right edges; the current point does
    // not move.
    void line(int x1, int y1, int x2, int y2);
    // An image in the box; the current point does not move.
    void picture(const QImage& image, int x, int y, int width, int height);

private:
    // The smallest size a number shrinks to where nothing else holds it, and
    // the least a number in a table cell keeps, in tenths of a point: below
    // 8 points a 203 dpi printer closes the "$" of "NT$" into an "S",
    // shortens a minus to a few dots and prints a 9 like an "H".
    static constexpr int kSmallestTenths = 10;
    static constexpr int kCellFloorTenths = 80;

    int lineHeight();
    int rightLimit() const { return page_->width - attr_.marginRight; }
    // The x of a line `width` wide: centred or right-aligned between the
    // margins, else `x`.
    int alignedX(int x, int width) const;
    // True when `height` more would pass the bottom margin of a page that
    // breaks and already holds something below its top margin.
    bool passesBottom(int height) const;
    void breakPage();
    void breakBefore(int height);
    void endLine(int height);
    // Text that stays on its line: placed, X moves past it, the line is open.
    void onLine(TextRun r);
    void wrappedText(const QString& piece, int height);
    TextRun run(int x, int y, const QString& s, int height);
    // A wrapped line: a number wider than `width` prints whole, at the
    // largest size down to `floorTenths` (tenths of a point) at which it
    // fits; at that floor when it fits at none.
    TextRun fittedRun(int x, int y, const QString& s, int width, int height, int floorTenths = kSmallestTenths);
    // How small a number in a table cell may get before it breaks: two-thirds
    // of the cell's size, never below 8 points nor above the size itself.
    int cellFloorTenths() const;
    // A line of a cell, or an amount still wider than the cell at its floor
    // broken in two at the blank inside its prefix or suffix.
    QStringList cellNumberLines(const QString& line, int inner);
    // One line of a cell `width` wide, fitted and aligned in it: a number
    // shrinks to the floor, and with `belowFloor` further when it must.
    TextRun cellRun(int x, int y, const QString& line, int width, Align align, int height, bool belowFloor);
    void place(const TextRun& r);
    void place(Element e, int bottom);
    // The cells of one row laid out from `top`, all as high as the row.
    std::vector<TableCell> tableRow(const TableInput& t, int row, int top, int& rowHeight);
    // The lines of a cell. A number line of a text goes below the floor when
    // it must; in a cell that holds only a number (`number`) it does not, and
    // `fits` turns false when it is wider than the cell there.
    std::vector<TextRun> cellLines(const QString& text, int x, int width, Align align, int top, int lineHeight,
                                   int& bottom, bool number = false, bool* fits = nullptr);
    // True for a cell that holds a number alone, in a font that has sizes.
    bool numberCell(const QString& text) const;
    // The number of `cell` laid out in it a blank clear of the runs of
    // `before` on its lines, narrowing its room for that. False, with no
    // lines, when it fits nowhere in the cell at its floor.
    bool numberInCell(TableCell& cell, const std::vector<TableCell>& before, int lineHeight, int& bottom);
    // A number that fits its cell nowhere, on a line `width` wide from `x`:
    // at the cell's size or the largest that fits, not below 8 points while
    // anything above them fits.
    TextRun wholeNumber(const QString& text, int x, int width, Align align, int y, int lineHeight);
    void drawBorders(const TableInput& t, const std::vector<int>& rowEdges, bool withHeader);

    // `t` with its columns narrowed to the room between the margins; the page
    // notes how wide it was, and so does narrowed_.
    TableInput fitted(const TableInput& t);

    const Attributes& attr_;
    Cursor& cursor_;
    Page* page_;
    TextMeasurer& measurer_;
    NextPage nextPage_;
    FontFace font_;
    bool wrapsText_;
    bool narrowed_ = false;  // the table being laid out was made for wider paper
};

}  // namespace kp::printdoc
