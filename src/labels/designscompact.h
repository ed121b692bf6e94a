#pragma once
// The three compact label designs for small driver labels: a time header,
// the item line with its note, the price, and a foot with the table or the
// shop remark.

#include "labels/labeldesign.h"

namespace kp::labels {

enum class CompactDesign {
    WINP35,      // `pvCount` copies, the price behind the item line
    WINP35_NSP,  // one label, "份數:" and `pvCount` for short item lines
    WINP25D,     // `pvCount` copies with the store and the price in "元"
};

// Reloads the shop remark into `settings`, then draws. True when all were
// drawn; False after a box under "frmL90_" and the design's name.
bool drawCompactDesign(CompactDesign design, printdoc::PrintControl& vsp, LabelSettings& settings, const DesignCall& c);

}  // namespace kp::labels
