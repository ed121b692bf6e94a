#pragma once
// The ticket variant that prints a port of a variant type, for the
// dispatcher and the reprint alike.

#include "render/varianttickets.h"
#include "service/orderround.h"

namespace kp::service {

// The call of the variant that serves `kind` (PList58, PrintEsc or
// PListItem); an empty call while that variant is not built, and for every
// other kind.
inline const render::VariantTicketCall& variantCall(const render::VariantTickets& variants, PortKind kind) {
    static const render::VariantTicketCall none;
    switch (kind) {
        case PortKind::PList58: return variants.PrintList58;
        case PortKind::PrintEsc: return variants.ESCKPort;
        case PortKind::PListItem: return variants.PrintListItem;
        default: return none;
    }
}

}  // namespace kp::service
