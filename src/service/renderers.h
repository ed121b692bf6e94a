#pragma once
// The renderers as the dispatcher reaches them. The ticket renderer
// is always there; each ticket variant joins when it is built (until then an
// empty entry leaves the groups of its ports pending). The label renderer is
// created at its first use.

#include "labels/labelrun.h"
#include "render/kportrenderer.h"
#include "render/varianttickets.h"

#include <functional>

namespace kp::service {

// The label renderer, created at its first use.
using LabelRunSource = std::function<labels::LabelRun&()>;

struct Renderers {
    render::KPortRenderer* tmSlip = nullptr;
    render::VariantTickets variants;
    LabelRunSource labels;
};

}  // namespace kp::service
