// The 58 mm ticket's head: title line (red title, red ticket or plain), the
// table line, the order remark, the staff line and the head of the item
// table.

#include "foundation/globals.h"
#include "platform/os/clock.h"
#include "platform/settings/registry.h"
#include "platform/text/numbers.h"
#include "platform/text/rawsafe.h"
#include "render/ticketrenderer.h"
#include "render/printconventions.h"
#include "render/printstep.h"
#include "render/ticket/tickettexts.h"
#include "render/ticket/titleline.h"
#include "render/variants/list58layout.h"
#include "render/variants/list58ticket.h"

namespace kp::render {
namespace {

const QString kProc = QStringLiteral("PrintList58");
const QString kArial = QStringLiteral("Arial");
const QString kCrLf = QStringLiteral("\r\n");
const QString kY = QStringLiteral("Y");
// Only the rule under the plain title reaches this far.
constexpr int kTitleRuleEnd = 2700;

}  // namespace

// Spacing, top margin and alignment are set before the first line is drawn. Each part then goes on
// from the cursor and font the part before it left, so the four calls must keep this order.
void List58Ticket::head() {
    printStep(kProc, [&] {
        vsp_.setLineSpacing(110);
        setIntegerSetting(vsp_, 50);
    });
    printStep(kProc, [&] {
        // A margin of 0 or less leaves the cursor where it is; the cast cuts off any fraction.
        if (s_.lblKPortTopMargin > 0) vsp_.setCurrentY(static_cast<int>(s_.lblKPortTopMargin));
        vsp_.setTextAlign(6);
    });
    titleLine();
    tableLine();
    staffLines();
    headTable();
}

void List58Ticket::titleLine() {
    drawTitleLine(vsp_, a_.pvPrinter, job_, s_, {QStringLiteral("  "), 12, 11, kTitleRuleEnd}, kProc);
}

void List58Ticket::tableLine() {
    const OrderHeader& h = job_.header;
    printStep(kProc, [&] {
        vsp_.setFontName(kArial);
        vsp_.setFontSize(14);
        vsp_.setFontBold(true);
    });
    printStep(kProc, [&] {
        const OrderLineInput in{{}, {}, s_.chkNoSeqNo, a_.pvOrderPID, text::rawSafe(h.TblName), text::toNumber(h.CustTotal),
                                guestText(s_.chkPrintKPortCust, h.CustTotal)};
        vsp_.Text(list58TableLine(in, CustApp, h.CheckNo) + kCrLf);
    });
    os::clock().doEvents();
    // Set only after the table line, so the KPortLP spacing takes hold from the remark on.
    printStep(kProc, [&] { vsp_.setLineSpacing(s_.KPortLP); });
}

void List58Ticket::staffLines() {
    // The remark needs both the switch at Y and a text. It sets only its size, so it stays in the
    // bold Arial of the table line.
    if (s_.chkPrintKPremark == kY && !job_.KPortOrderNote.isEmpty()) {
        printStep(kProc, [&] {
            vsp_.setFontSize(12);
            vsp_.setCurrentY(vsp_.CurrentY() + 30);
            vsp_.Paragraph(QStringLiteral("   [") + job_.KPortOrderNote + u']');
        });
    }
    // Size and weight are set whether or not a remark was printed: the text before is bold, at 12
    // with a remark and at 14 without.
    printStep(kProc, [&] {
        vsp_.setFontSize(10);
        vsp_.setFontBold(false);
        vsp_.setCurrentY(vsp_.CurrentY() + 30);
        vsp_.Paragraph(list58StaffLine(job_.orderUser, gOPDate, a_.pvOrderTime));
    });
    printStep(kProc, [&] { ruleLine(vsp_, kList58RuleEnd); });
}

// rows() asks list58Layout with the same KPortFORM, so the columns of head and body come from one
// choice. The font weight is not set here; it is the plain one staffLines left.
void List58Ticket::headTable() {
    const List58Layout layout = list58Layout(w_.KPortFORM());
    printStep(kProc, [&] {
        vsp_.setFontName(kArial);
        vsp_.setTableBorder(0);
        vsp_.setFontSize(layout.headSize);
        vsp_.AddTableRows(layout.headFormat, {}, {layout.headCells});
    });
    printStep(kProc, [&] {
        ruleLine(vsp_, kList58RuleEnd);
        vsp_.setCurrentY(vsp_.CurrentY() + 50);
    });
}

}  // namespace kp::render
