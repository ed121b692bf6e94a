#include "labels/labelfit.h"

#include "foundation/textlog.h"

#include <algorithm>

namespace kp::labels {
namespace {

// The lowest point the block reached: its last line's box, or the current
// point when it ended lower.
int blockBottom(const printdoc::PrintControl& vsp, const printdoc::PrintControl::DrawMark& m) {
    const printdoc::Page& page = vsp.document()->pages.back();
    int bottom = std::max(m.cursor.y, vsp.CurrentY());
    for (std::size_t i = m.elements; i < page.elements.size(); ++i)
        if (const auto* t = std::get_if<printdoc::TextRun>(&page.elements[i])) bottom = std::max(bottom, t->y + t->height);
    return bottom;
}

}  // namespace

Fitted drawFitted(printdoc::PrintControl& vsp, double size, int limit, const std::function<void(double)>& draw,
                  const FitSubject& subject) {
    if (vsp.PageHeight() <= 0 || vsp.document()->profile.contentLength()) {
        draw(size);
        return {size};
    }
    const printdoc::PrintControl::DrawMark mark = vsp.Mark();
    // Half-point steps from the set size; a set size below the floor is tried as set.
    for (double s = size; s >= kLabelFloorSize; s -= 0.5) {
        draw(s);
        if (blockBottom(vsp, mark) <= limit) return {s};
        vsp.UndoTo(mark);
    }
    const double floor = std::min(size, kLabelFloorSize);
    draw(floor);
    const int lost = vsp.DropTextBelow(mark, limit, kLabelCutMark);
    if (lost > 0)
        WriteLog(QStringLiteral("標籤內容超出標籤, 部分未印出: 印表機:%1 品項:%2 標籤:%3")
                     .arg(vsp.Device(), subject.item, subject.labelNo));
    return {floor, lost};
}

}  // namespace kp::labels
