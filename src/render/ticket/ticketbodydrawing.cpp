/*
 * Replays a ticket body's operations in their order, std::visit picking the matching OpDrawer
 * overload; an operation type without one does not compile.
 */
#include "render/ticket/ticketbodydrawing.h"

#include "foundation/globals.h"
#include "platform/printdoc/printcontrol.h"
#include "render/printconventions.h"
#include "render/printstep.h"

namespace kp::render {
namespace {

struct OpDrawer {
    printdoc::PrintControl& vsp;
    int lineWidth;

    void operator()(const TableRowOp& r) const { vsp.AddTableRows(r.format, {}, {r.cells}); }
    void operator()(const ColorSwitchOp& c) const {
        colorSwitch(vsp, {c.color, c.deviceFont, 12, c.primer, c.moveUp});
        // The switch is given a device font and size 12; table rows set no font themselves, so the
        // body's font has to be put back for those that follow.
        vsp.setFontName(QStringLiteral("Arial"));
        vsp.setFontSize(KPFontSize);
    }
    void operator()(const PageBreakOp& p) const {
        // The rule and the note close the old page and must precede NewPage; the continuation line
        // heads the new one.
        ruleLine(vsp, lineWidth);
        vsp.Paragraph(QStringLiteral("      (續次頁)"));
        vsp.NewPage();
        vsp.Paragraph(p.continuation);
        ruleLine(vsp, lineWidth);
        vsp.setCurrentY(vsp.CurrentY() + 50);
    }
    void operator()(const RuleRowOp&) const { drawRuleRow(vsp, lineWidth); }
};

}  // namespace

void drawRuleRow(printdoc::PrintControl& vsp, int lineWidth) {
    vsp.setCurrentY(vsp.CurrentY() + 100);
    // `lineWidth` is the x position where the rule ends, not its length.
    vsp.DrawLine(vsp.MarginLeft() + 100, vsp.CurrentY(), lineWidth, vsp.CurrentY());
    vsp.setCurrentY(vsp.CurrentY() + 200);
}

void drawTicketBody(printdoc::PrintControl& vsp, const TicketBody& body, int lineWidth, const QString& procName) {
    const OpDrawer draw{vsp, lineWidth};
    for (const TicketOp& op : body.ops) printStep(procName, [&] { std::visit(draw, op); });
}

}  // namespace kp::render
