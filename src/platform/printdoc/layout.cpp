#include "platform/printdoc/layout.h"

#include "platform/printdoc/linebreak.h"

#include <algorithm>
#include <cmath>

namespace kp::printdoc {
namespace {

const QString kLineEnd = QStringLiteral("\r\n");

// Table borders by TableBorder value:
//   0 none              1 bottom            2 top
//   3 top and bottom    4 box               5 lines between columns
//   6 5 with top and bottom                 7 box with lines between all cells
//   8 a line under the header row           9 box with lines between rows
//   10 box with lines between columns       any other value: none
enum BorderPart : unsigned { Top = 1, Bottom = 2, Sides = 4, InnerColumns = 8, InnerRows = 16, UnderHeader = 32 };

unsigned borderParts(int tableBorder) {
    switch (tableBorder) {
        case 1: return Bottom;
        case 2: return Top;
        case 3: return Top | Bottom;
        case 4: return Top | Bottom | Sides;
        case 5: return InnerColumns;
        case 6: return InnerColumns | Top | Bottom;
        case 7: return Top | Bottom | Sides | InnerColumns | InnerRows;
        case 8: return UnderHeader;
        case 9: return Top | Bottom | Sides | InnerRows;
        case 10: return Top | Bottom | Sides | InnerColumns;
        default: return 0;
    }
}

// `r` placed in a cell `width` wide from `x`, as the cell aligns it.
void alignInCell(TextRun& r, int x, int width, Align align) {
    if (align == Align::Center) r.x = x + std::max(kCellPadding, (width - r.width) / 2);
    if (align == Align::Right) r.x = std::max(x + kCellPadding, x + width - kCellPadding - r.width);
}

}  // namespace

Layout::Layout(const Attributes& attr, Cursor& cursor, Page& page, TextMeasurer& measurer, NextPage nextPage,
               bool wrapsAlways)
    : attr_(attr),
      cursor_(cursor),
      page_(&page),
      measurer_(measurer),
      nextPage_(std::move(nextPage)),
      font_(attr.font()),
      wrapsText_(attr.wrapsText || wrapsAlways) {}

int Layout::alignedX(int x, int width) const {
    if (attr_.centred()) return attr_.marginLeft + std::max(0, (rightLimit() - attr_.marginLeft - width) / 2);
    if (attr_.rightAligned()) return std::max(attr_.marginLeft, rightLimit() - width);
    return x;
}

bool Layout::passesBottom(int height) const {
    return nextPage_ && cursor_.y > attr_.marginTop && cursor_.y + height > page_->height - attr_.marginBottom;
}

void Layout::breakPage() { page_ = &nextPage_(); }

void Layout::breakBefore(int height) {
    if (passesBottom(height)) breakPage();
}

int Layout::lineHeight() { return measurer_.lineHeight(font_, attr_.lineSpacing); }

void Layout::endLine(int height) {
    cursor_.y += std::max(cursor_.openLine, height);
    cursor_.x = attr_.marginLeft;
    cursor_.openLine = 0;
}

TextRun Layout::run(int x, int y, const QString& s, int height) {
    return TextRun{x, y, measurer_.width(font_, s), height, s, font_, attr_.ink()};
}

TextRun Layout::fittedRun(int x, int y, const QString& s, int width, int height, int floorTenths) {
    TextRun r = run(x, y, s, height);
    // A device font is the printer's own, at its fixed pitch: it has no
    // smaller size.
    if (r.width <= width || width <= 0 || isDeviceFont(font_.name) || !isNumber(s)) return r;
    // The largest size, in tenths of a point, at which the number fits:
    // widths are rounded, so the search starts a little above the estimate.
    FontFace f = font_;
    const int below = static_cast<int>(std::ceil(font_.size * 10)) - 1;
    const int estimate = static_cast<int>(font_.size * 10 * width / r.width) + 3;
    for (int tenths = std::max(floorTenths, std::min(below, estimate)); tenths >= floorTenths; --tenths) {
        f.size = tenths / 10.0;
        r.width = measurer_.width(f, s);
        if (r.width <= width) break;
    }
    r.font = f;
    return r;
}

int Layout::cellFloorTenths() const {
    const int size = static_cast<int>(std::lround(font_.size * 10));
    return std::min(size, std::max(kCellFloorTenths, (2 * size + 2) / 3));
}

QStringList Layout::cellNumberLines(const QString& line, int inner) {
    if (inner <= 0 || isDeviceFont(font_.name)) return {line};
    if (fittedRun(0, 0, line, inner, 0, cellFloorTenths()).width <= inner) return {line};
    const qsizetype at = numberBreak(line);
    if (at < 0) return {line};
    return {line.left(at), line.mid(at + 1)};
}

TextRun Layout::cellRun(int x, int y, const QString& line, int width, Align align, int height, bool belowFloor) {
    const int inner = width - 2 * kCellPadding;
    TextRun r = fittedRun(x + kCellPadding, y, line, inner, height, cellFloorTenths());
    // A number inside text, still too wide at the floor: whole, as small as
    // it must be.
    if (belowFloor && r.width > inner) r = fittedRun(x + kCellPadding, y, line, inner, height);
    // A device font has no smaller size: in a column narrowed from wider
    // paper its number prints condensed to the cell (the painter stretches a
    // device-font run to its width).
    if (narrowed_ && r.width > inner && isDeviceFont(r.font.name) && isNumber(line)) r.width = std::max(inner, 0);
    alignInCell(r, x, width, align);
    return r;
}

void Layout::place(Element e, int bottom) {
    page_->elements.push_back(std::move(e));
    page_->extent = std::max(page_->extent, bottom);
}

void Layout::place(const TextRun& r) {
    place(r, r.y + r.height);
    if (r.font.name != kFontControl) return;
    // Every "C" in the control font sounds the buzzer.
    for (qsizetype i = r.text.indexOf(u'C'); i >= 0; i = r.text.indexOf(u'C', i + 1))
        place(Buzzer{r.x + measurer_.width(font_, QStringView(r.text).left(i)), r.y}, r.y);
}

void Layout::text(const QString& s) {
    const int height = lineHeight();
    const QStringList pieces = s.split(kLineEnd);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0) endLine(height);
        if (pieces[i].isEmpty()) continue;
        if (wrapsText_) wrappedText(pieces[i], height);
        else {
            // Only a line that ends here moves to the next page; an open line
            // may still be added to.
            if (i + 1 < pieces.size()) breakBefore(height);
            onLine(run(cursor_.x, cursor_.y, pieces[i], height));
        }
    }
}

void Layout::onLine(TextRun r) {
    r.x = alignedX(r.x, r.width);
    place(r);
    cursor_.x = r.x + r.width;
    cursor_.openLine = std::max(cursor_.openLine, r.height);
}

void Layout::wrappedText(const QString& piece, int height) {
    const int right = rightLimit();
    const Measure measure = [this](QStringView t) { return measurer_.width(font_, t); };
    const QStringList lines = wrapText(piece, right - cursor_.x, right - attr_.marginLeft, measure);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) endLine(height);
        if (lines[i].isEmpty()) continue;  // nothing fitted on the line it began on
        onLine(fittedRun(cursor_.x, cursor_.y, lines[i], right - cursor_.x, height));
    }
}

void Layout::paragraph(const QString& s) {
    const int height = lineHeight();
    const int right = rightLimit();
    const Measure measure = [this](QStringView t) { return measurer_.width(font_, t); };
    for (const QString& hardLine : s.split(kLineEnd)) {
        const QStringList lines = wrapText(hardLine, right - cursor_.x, right - attr_.marginLeft, measure);
        for (const QString& line : lines) {
            breakBefore(height);
            if (!line.isEmpty()) {
                TextRun r = fittedRun(cursor_.x, cursor_.y, line, right - cursor_.x, height);
                if (attr_.centred()) r.x += std::max(0, (right - cursor_.x - r.width) / 2);
                if (attr_.rightAligned()) r.x = std::max(r.x, right - r.width);
                place(r);
            }
            endLine(height);
        }
    }
}

std::vector<TextRun> Layout::cellLines(const QString& text, int x, int width, Align align, int top, int height, int& bottom,
                                       bool number, bool* fits) {
    const Measure measure = [this](QStringView t) { return measurer_.width(font_, t); };
    const int inner = width - 2 * kCellPadding;
    std::vector<TextRun> out;
    int y = top;
    for (const QString& hardLine : text.split(kLineEnd))
        for (const QString& wrapped : wrapText(hardLine, inner, inner, measure))
            for (const QString& line : cellNumberLines(wrapped, inner)) {
                if (!line.isEmpty()) {
                    out.push_back(cellRun(x, y, line, width, align, height, !number));
                    if (fits && out.back().width > inner) *fits = false;
                }
                y += height;
            }
    bottom = y;
    return out;
}

bool Layout::numberCell(const QString& text) const { return !isDeviceFont(font_.name) && isNumber(text); }

bool Layout::numberInCell(TableCell& cell, const std::vector<TableCell>& before, int height, int& bottom) {
    const int blank = measurer_.width(font_, QStringLiteral(" "));
    const int right = cell.x + cell.width;
    int x = cell.x;
    // Laid out in its cell, then once more in what is left of it a blank
    // clear of the text before it: "100" and "8,000.00" with nothing
    // between them read "1008,000.00".
    for (int tries = 0; tries < 2; ++tries) {
        bool fits = right - x > 2 * kCellPadding;
        if (fits) cell.lines = cellLines(cell.text, x, right - x, cell.align, cell.y, height, bottom, true, &fits);
        if (!fits) break;
        int clear = 0;
        for (const TableCell& other : before)
            for (const TextRun& r : other.lines)
                for (const TextRun& own : cell.lines)
                    if (r.y < own.y + own.height && own.y < r.y + r.height && !r.text.trimmed().isEmpty())
                        clear = std::max(clear, r.x + r.width + blank);
        const bool apart = std::all_of(cell.lines.begin(), cell.lines.end(), [&](const TextRun& r) { return r.x >= clear; });
        if (apart) return true;
        x = std::max(x, clear - kCellPadding);
    }
    cell.lines.clear();
    bottom = cell.y;
    return false;
}

TextRun Layout::wholeNumber(const QString& text, int x, int width, Align align, int y, int height) {
    const QString number = text.trimmed();
    const int inner = width - 2 * kCellPadding;
    TextRun r = fittedRun(x + kCellPadding, y, number, inner, height, std::min(cellFloorTenths(), kCellFloorTenths));
    // Wider than the whole row even at 8 points: smaller still rather than
    // past the paper's edge.
    if (r.width > inner) r = fittedRun(x + kCellPadding, y, number, inner, height);
    alignInCell(r, x, width, align);
    return r;
}

std::vector<TableCell> Layout::tableRow(const TableInput& t, int row, int top, int& rowHeight) {
    const int height = lineHeight();
    std::vector<TableCell> cells;
    std::vector<std::size_t> under;  // numbers that print on a line of their own
    rowHeight = height;
    const std::vector<int> edges = columnEdges(attr_.marginLeft, t.columns);
    for (std::size_t c = 0; c < t.columns.size(); ++c) {
        const Column& col = t.columns[c];
        const QString& text = t.rows[row][static_cast<qsizetype>(c)];
        const int x = edges[c], width = edges[c + 1] - edges[c];
        int bottom = top;
        TableCell cell{row, static_cast<int>(c), x, top, width, 0, col.align, text, {}};
        if (!numberCell(text)) cell.lines = cellLines(text, x, width, col.align, top, height, bottom);
        else if (!numberInCell(cell, cells, height, bottom)) under.push_back(c);
        rowHeight = std::max(rowHeight, bottom - top);
        cells.push_back(std::move(cell));
    }
    // Under the row, each across the whole row, its cell spanning the row;
    // the only cell of a row is as wide as the row already and stays.
    for (std::size_t c : under) {
        TableCell& cell = cells[c];
        const bool alone = cells.size() == 1;
        cell.x = edges.front();
        cell.width = edges.back() - edges.front();
        cell.lines = {wholeNumber(cell.text, cell.x, cell.width, alone ? cell.align : Align::Right,
                                  alone ? top : top + rowHeight, height)};
        if (!alone) rowHeight += height;
    }
    for (TableCell& cell : cells) cell.height = rowHeight;
    return cells;
}

TableInput Layout::fitted(const TableInput& t) {
    long long total = 0;
    for (const Column& c : t.columns) total += std::max(c.width, 0);
    const long long room = rightLimit() - attr_.marginLeft;
    if (room <= 0 || total <= room) return t;
    // A layout made for wider paper (an 80 mm ticket on a 58 mm printer):
    // every column keeps its share, so no column falls off the edge. The
    // edges are rounded from the running sum, so the widths add up exactly.
    page_->designWidth = std::max(page_->designWidth, static_cast<int>(std::min<long long>(attr_.marginLeft + total, kTableReach)));
    narrowed_ = true;
    TableInput out = t;
    long long before = 0;
    for (Column& c : out.columns) {
        const long long from = before * room / total;
        before += std::max(c.width, 0);
        c.width = static_cast<int>(before * room / total - from);
    }
    return out;
}

void Layout::table(const TableInput& input) {
    const TableInput t = fitted(input);
    if (cursor_.openLine > 0) endLine(lineHeight());
    place(TableStart{attr_.marginLeft, cursor_.y, t.format, static_cast<int>(t.rows.size()), t.fourthArg}, cursor_.y);
    // The rows on one page, with their borders; a row that passes the
    // bottom margin starts the next page's part of the table.
    std::vector<int> rowEdges{cursor_.y};
    bool headerHere = t.hasHeader;
    for (int r = 0; r < t.rows.size(); ++r) {
        int rowHeight = 0;
        std::vector<TableCell> cells = tableRow(t, r, cursor_.y, rowHeight);
        if (passesBottom(rowHeight)) {
            drawBorders(t, rowEdges, headerHere);
            breakPage();
            rowEdges = {cursor_.y};
            headerHere = false;
            cells = tableRow(t, r, cursor_.y, rowHeight);
        }
        for (TableCell& cell : cells) place(std::move(cell), cursor_.y + rowHeight);
        cursor_.y += rowHeight;
        rowEdges.push_back(cursor_.y);
    }
    drawBorders(t, rowEdges, headerHere);
    cursor_.x = attr_.marginLeft;
}

void Layout::drawBorders(const TableInput& t, const std::vector<int>& rowEdges, bool withHeader) {
    const unsigned parts = borderParts(attr_.tableBorder);
    if (parts == 0 || rowEdges.size() < 2 || t.columns.empty()) return;
    const std::vector<int> colEdges = columnEdges(attr_.marginLeft, t.columns);
    const int left = colEdges.front(), right = colEdges.back(), top = rowEdges.front(), bottom = rowEdges.back();
    if (parts & Top) line(left, top, right, top);
    if (parts & Bottom) line(left, bottom, right, bottom);
    if (parts & Sides) {
        line(left, top, left, bottom);
        line(right, top, right, bottom);
    }
    if (parts & InnerColumns)
        for (std::size_t i = 1; i + 1 < colEdges.size(); ++i) line(colEdges[i], top, colEdges[i], bottom);
    if (parts & InnerRows)
        for (std::size_t i = 1; i + 1 < rowEdges.size(); ++i) line(left, rowEdges[i], right, rowEdges[i]);
    if ((parts & UnderHeader) && withHeader) line(left, rowEdges[1], right, rowEdges[1]);
}

void Layout::line(int x1, int y1, int x2, int y2) {
    // A rule drawn to a width made for wider paper stops at the edge.
    if (page_->width > 0) {
        x1 = std::clamp(x1, 0, page_->width);
        x2 = std::clamp(x2, 0, page_->width);
    }
    place(Rule{x1, y1, x2, y2}, std::max(y1, y2));
}

void Layout::picture(const QImage& image, int x, int y, int width, int height) {
    place(Picture{x, y, width, height, image}, y + height);
}

}  // namespace kp::printdoc
