#pragma once
// Drawing a ticket body built by buildTicketRows onto the open document:
// table rows, colour switches, page breaks with their continuation line and
// rule rows, each one step of its own.

#include "render/ticket/ticketrows.h"

#include <QString>

namespace kp::printdoc {
class PrintControl;
}

namespace kp::render {

// `lineWidth`: where the body's rules end; a step that fails is recorded
// under `procName` and the next one is drawn.
void drawTicketBody(printdoc::PrintControl& vsp, const TicketBody& body, int lineWidth, const QString& procName);

// A rule row ("------"): a short rule between rows, ending at `lineWidth`.
void drawRuleRow(printdoc::PrintControl& vsp, int lineWidth);

}  // namespace kp::render
