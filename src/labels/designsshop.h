#pragma once
// The five label designs for driver label printers that carry a shop or
// table header, the count n/m, the name and price, the item note in a
// one-cell table and a foot with the shop remark and the time.

#include "labels/labeldesign.h"

namespace kp::labels {

enum class ShopDesign { TMCOP40, WINP50A, WINP35A, XBTP40, WINP40 };

// Draws `c.pvCount` copies of the design. Every design but WINP50A first
// reloads the shop remark into `settings` (WINP50A prints the one the renderer
// loaded). True when all were drawn; False after a box under "frmL90_" and
// the design's name.
bool drawShopDesign(ShopDesign design, printdoc::PrintControl& vsp, LabelSettings& settings, const DesignCall& c);

}  // namespace kp::labels
