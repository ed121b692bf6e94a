/*
 * Finds the bounds of a page's ink and shifts its content. eachInk reduces text, cell lines, rules
 * and pictures to boxes, which topmost and rightmost fold into one value; moveDown instead visits
 * every element, inked or not.
 */
#include "platform/printdoc/pageextent.h"

#include <algorithm>

namespace kp::printdoc {
namespace {

bool inks(const TextRun& t) { return t.ink != Ink::None && !t.text.isEmpty(); }

// Calls `f` with the box of every piece of ink: left, top, right.
template <typename F>
void eachInk(const Page& page, F&& f) {
    for (const Element& e : page.elements) {
        if (const auto* t = std::get_if<TextRun>(&e)) {
            if (inks(*t)) f(t->x, t->y, t->x + t->width);
        } else if (const auto* c = std::get_if<TableCell>(&e)) {
            for (const TextRun& line : c->lines)
                if (inks(line)) f(line.x, line.y, line.x + line.width);
        } else if (const auto* r = std::get_if<Rule>(&e)) {
            // A rule may run either way: one from x 500 to x 100 still reports left 100 and right
            // 500.
            f(std::min(r->x1, r->x2), std::min(r->y1, r->y2), std::max(r->x1, r->x2));
        } else if (const auto* p = std::get_if<Picture>(&e)) {
            f(p->x, p->y, p->x + p->width);
        }
    }
}

struct Down {
    int dy;
    void operator()(TextRun& t) const { t.y += dy; }
    void operator()(Rule& r) const {
        r.y1 += dy;
        r.y2 += dy;
    }
    void operator()(Buzzer& b) const { b.y += dy; }
    void operator()(TableStart& t) const { t.y += dy; }
    void operator()(Picture& p) const { p.y += dy; }
    // Cell lines carry page coordinates, not offsets from the cell, so they must move along with
    // it.
    void operator()(TableCell& c) const {
        c.y += dy;
        for (TextRun& line : c.lines) line.y += dy;
    }
};

}  // namespace

std::optional<int> topmost(const Page& page) {
    std::optional<int> top;
    // Starting from nullopt instead of 0 keeps a page without ink distinct from one whose ink
    // starts at 0.
    eachInk(page, [&](int, int y, int) { top = top ? std::min(*top, y) : y; });
    return top;
}

int rightmost(const Page& page) {
    int right = 0;
    eachInk(page, [&](int, int, int r) { right = std::max(right, r); });
    return right;
}

void moveDown(Page& page, int dy) {
    for (Element& e : page.elements) std::visit(Down{dy}, e);
    page.extent += dy;
}

}  // namespace kp::printdoc
