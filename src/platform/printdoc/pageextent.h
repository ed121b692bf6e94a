#pragma once
// Where the ink of a laid-out page lies, and moving the page's content as a
// whole. Ink is text that prints (not the buzzer's "control" font) and rules.

#include "platform/printdoc/document.h"

#include <optional>

namespace kp::printdoc {

// The top of the highest ink (a text line's box, a rule's upper end);
// nullopt for a page without ink.
std::optional<int> topmost(const Page& page);
// The right edge of the ink that reaches furthest right; 0 when none.
int rightmost(const Page& page);
// Moves every element, and the page's extent, `dy` twips down.
void moveDown(Page& page, int dy);

}  // namespace kp::printdoc
