/*
 * Flattens each page of a laid-out document into plain boxes and compares them with the paper,
 * with one another and with their table cells. layoutProblems takes the pages in order; for each,
 * checkPage gathers the boxes through inkOf and appends one line per fault. LayoutCheckingBackend
 * runs this on a document before handing it to the inner back end. Its results sit behind shared
 * pointers, so the const render can add to them and checkers made by around() fill the same lists.
 */
#include "support/layoutcheck.h"

#include "platform/printdoc/fontface.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kp::test {
namespace {

using printdoc::Page;

struct Box {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    QString what;  // the text, or "rule", "picture"
};

bool inks(const printdoc::TextRun& r) {
    return r.ink != printdoc::Ink::None && r.font.name != printdoc::kFontControl && !r.text.trimmed().isEmpty();
}

// A line's box is as high as its advance, leading and extra line spacing
// included; the glyphs stand in its top em.
Box boxOf(const printdoc::TextRun& r) {
    // A font size of 10 gives an em of 200: a run 240 high gets a box 200 high, so its leading
    // cannot count as an overlap with the line below, while a run only 150 high keeps 150.
    const int em = static_cast<int>(std::lround(r.font.size * 20));
    return {r.x, r.y, r.x + r.width, r.y + std::min(r.height, em), r.text};
}

// Keeps a line together with its own cell, since the flat list of texts no longer tells which cell
// a line came from.
struct CellLine {
    Box line;
    Box cell;
};

struct PageInk {
    std::vector<Box> texts;
    std::vector<Box> others;  // rules and pictures
    std::vector<CellLine> cellLines;
};

// The ends of a rule are sorted, so one drawn from right to left or upwards still gives a box with
// left <= right and top <= bottom, which the comparisons rely on.
PageInk inkOf(const Page& page) {
    PageInk ink;
    auto text = [&](const printdoc::TextRun& r) {
        if (inks(r)) ink.texts.push_back(boxOf(r));
    };
    for (const printdoc::Element& e : page.elements) {
        if (const auto* t = std::get_if<printdoc::TextRun>(&e)) text(*t);
        else if (const auto* c = std::get_if<printdoc::TableCell>(&e))
            for (const printdoc::TextRun& line : c->lines) {
                // Lines of a cell also join the page's texts, so they are held against the paper's
                // edges and all other text, not just against their cell.
                text(line);
                if (inks(line))
                    ink.cellLines.push_back({boxOf(line), {c->x, c->y, c->x + c->width, c->y + c->height, QStringLiteral("cell")}});
            }
        else if (const auto* r = std::get_if<printdoc::Rule>(&e))
            ink.others.push_back({std::min(r->x1, r->x2), std::min(r->y1, r->y2), std::max(r->x1, r->x2),
                                  std::max(r->y1, r->y2), QStringLiteral("rule")});
        else if (const auto* p = std::get_if<printdoc::Picture>(&e))
            ink.others.push_back({p->x, p->y, p->x + p->width, p->y + p->height, QStringLiteral("picture")});
    }
    return ink;
}

QString describe(const Box& b) {
    return QStringLiteral("\"%1\" (%2,%3)-(%4,%5)").arg(b.what).arg(b.left).arg(b.top).arg(b.right).arg(b.bottom);
}

// The edges `b` passes, by more than `tolerance`; "" when none.
QString edgesPassed(const Box& b, const Page& page, int tolerance) {
    QStringList edges;
    if (b.left < -tolerance) edges << QStringLiteral("left");
    if (b.right > page.width + tolerance) edges << QStringLiteral("right");
    if (b.top < -tolerance) edges << QStringLiteral("top");
    // A page without a positive height has no bottom edge to pass, however far down a box reaches.
    if (page.height > 0 && b.bottom > page.height + tolerance) edges << QStringLiteral("bottom");
    return edges.join(QStringLiteral(", "));
}

// No tolerance here: a box ending at -1 is outside, one ending at 0 still touches the page and is
// left to edgesPassed.
bool outside(const Box& b, const Page& page) {
    return b.right < 0 || b.left > page.width || b.bottom < 0 || (page.height > 0 && b.top > page.height);
}

// The shared length, negative across a gap: 0-100 and 90-200 give 10, 0-100 and 120-200 give -20.
int overlap(int a1, int a2, int b1, int b2) { return std::min(a2, b2) - std::max(a1, b1); }

bool named(const Box& b, const QString& start) { return b.what.trimmed().startsWith(start); }

bool allowedPair(const Box& a, const Box& b, const QList<AllowedOverlap>& allowed) {
    for (const AllowedOverlap& o : allowed)
        if ((named(a, o.first) && named(b, o.second)) || (named(a, o.second) && named(b, o.first))) return true;
    return false;
}

// Two texts over each other by more than the tolerance both ways.
bool textsOverlap(const Box& a, const Box& b) {
    return overlap(a.left, a.right, b.left, b.right) > kTolerance && overlap(a.top, a.bottom, b.top, b.bottom) > kTolerance;
}

// Whether [a1, a2] reaches more than the tolerance into [b1, b2]. Measured
// from both ends rather than as a shared length, so a thing with no extent
// (a vertical rule across, a horizontal one down) standing inside counts.
bool reachesInto(int a1, int a2, int b1, int b2) { return a1 < b2 - kTolerance && a2 > b1 + kTolerance; }

// A rule or picture that reaches more than the tolerance into a text's box,
// across and down.
bool crosses(const Box& thing, const Box& text) {
    // For a text from 50 to 150 across, a vertical rule at 100 counts (100 < 143 and 100 > 57),
    // though it shares no length with the text; one at 55 does not.
    return reachesInto(thing.left, thing.right, text.left, text.right) &&
           reachesInto(thing.top, thing.bottom, text.top, text.bottom);
}

// Looks across only; a line that runs out below its cell is not reported here.
QString cellEdgesPassed(const CellLine& c) {
    QStringList edges;
    if (c.line.left < c.cell.left - kTolerance) edges << QStringLiteral("left");
    if (c.line.right > c.cell.right + kTolerance) edges << QStringLiteral("right");
    return edges.join(QStringLiteral(", "));
}

void checkPage(const Page& page, int number, const QList<AllowedOverlap>& allowed, QStringList& out) {
    const PageInk ink = inkOf(page);
    const QString where = QStringLiteral("page %1 (%2x%3): ").arg(number).arg(page.width).arg(page.height);
    auto edges = [&](const Box& b, int tolerance) {
        // Tested first, so a box wholly off the page gives one line and not a second one for the
        // edges it passes.
        if (outside(b, page)) out << where + describe(b) + QStringLiteral(" is missing from the page");
        else if (const QString e = edgesPassed(b, page, tolerance); !e.isEmpty())
            out << where + describe(b) + QStringLiteral(" passes the ") + e + QStringLiteral(" edge");
    };
    for (const Box& b : ink.texts) edges(b, kTolerance);
    for (const Box& b : ink.others) edges(b, 0);
    // Starting at i + 1 meets each pair once and never holds a text against itself.
    for (std::size_t i = 0; i < ink.texts.size(); ++i)
        for (std::size_t j = i + 1; j < ink.texts.size(); ++j) {
            const Box& a = ink.texts[i];
            const Box& b = ink.texts[j];
            if (textsOverlap(a, b) && !allowedPair(a, b, allowed))
                out << where + describe(a) + QStringLiteral(" overlaps ") + describe(b);
        }
    // The allowances cover pairs of texts only, so a rule or picture through a text is always
    // reported.
    for (const Box& thing : ink.others)
        for (const Box& text : ink.texts)
            if (crosses(thing, text)) out << where + describe(thing) + QStringLiteral(" crosses ") + describe(text);
    for (const CellLine& c : ink.cellLines)
        if (const QString e = cellEdgesPassed(c); !e.isEmpty())
            out << where + describe(c.line) + QStringLiteral(" passes the ") + e + QStringLiteral(" edge of its cell ") +
                       describe(c.cell);
}

}  // namespace

QStringList layoutProblems(const printdoc::Document& doc, const QList<AllowedOverlap>& allowed) {
    QStringList out;
    for (std::size_t p = 0; p < doc.pages.size(); ++p) checkPage(doc.pages[p], static_cast<int>(p + 1), allowed, out);
    return out;
}

LayoutCheckingBackend::LayoutCheckingBackend(std::shared_ptr<const printdoc::Backend> inner,
                                             QList<AllowedOverlap> allowed)
    : inner_(std::move(inner)), allowed_(std::make_shared<QList<AllowedOverlap>>(std::move(allowed))) {}

// The new checker's own lists are replaced by these pointers, not filled with copies; with copies,
// a later allow() or fault would reach only one of the two.
std::shared_ptr<LayoutCheckingBackend> LayoutCheckingBackend::around(std::shared_ptr<const printdoc::Backend> inner) const {
    auto out = std::make_shared<LayoutCheckingBackend>(std::move(inner));
    out->allowed_ = allowed_;
    out->problems_ = problems_;
    out->documents_ = documents_;
    out->seen_ = seen_;
    return out;
}

// The document is counted and stored before the inner back end runs, so it stays on record even if
// that throws. Faults are only gathered and never hold up rendering. Allowances are read at this
// moment: a later allow() does not remove faults already found.
QByteArray LayoutCheckingBackend::render(const printdoc::Document& doc) const {
    ++*documents_;
    seen_->push_back(doc);
    for (const QString& p : layoutProblems(doc, *allowed_)) *problems_ << doc.title + QStringLiteral(": ") + p;
    return inner_->render(doc);
}

}  // namespace kp::test
