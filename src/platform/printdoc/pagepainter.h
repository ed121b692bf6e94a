#pragma once
// Draws one laid-out page with a QPainter whose coordinates are twips: the
// PDF back end paints it in colour, a raster back end one ink at a time.

#include "platform/printdoc/document.h"

#include <QPainter>
#include <optional>

namespace kp::printdoc {

struct PaintOptions {
    std::optional<Ink> onlyInk;  // draw the elements of this ink only
    bool inkAsBlack = false;     // draw every ink in black (a colour plane)
};

// Width of every drawn line, twips (two dots at 203 dpi).
inline constexpr int kLineTwips = 15;

void paintPage(QPainter& painter, const Page& page, const PaintOptions& options = {});

}  // namespace kp::printdoc
