// The ticket's heading: title line (red or black), the large order line,
// guests and order note, the staff line and the head of the item table.

#include "foundation/dbconnect.h"
#include "foundation/globals.h"
#include "foundation/orderaddno.h"
#include "platform/os/clock.h"
#include "platform/settings/registry.h"
#include "platform/text/numbers.h"
#include "platform/text/rawsafe.h"
#include "render/ticketrenderer.h"
#include "render/printconventions.h"
#include "render/printstep.h"
#include "render/ticket/orderticket.h"
#include "render/ticket/tablehead.h"
#include "render/ticket/titleline.h"
#include "render/ticket/ticketrows.h"
#include "render/ticket/tickettexts.h"

namespace kp::render {
namespace {

const QString kProc = QStringLiteral("PrintKPort");
const QString kArial = QStringLiteral("Arial");
const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

// Failed drawing steps do not stop the heading, as their results are not looked at. What stops it
// is orderLines() returning false; the title is already drawn by then, so the document is killed
// instead of being printed half done.
bool OrderTicket::heading() {
    printStep(kProc, [&] {
        vsp_.setLineSpacing(110);
        setIntegerSetting(vsp_, 50);
    });
    printStep(kProc, [&] {
        // A margin of 0 or less leaves the position where the document put it; a fraction is cut
        // off.
        if (s_.lblKPortTopMargin > 0) vsp_.setCurrentY(static_cast<int>(s_.lblKPortTopMargin));
        vsp_.setTextAlign(0);
    });
    titleLine();
    if (!orderLines()) {
        printStep(kProc, [&] { vsp_.KillDoc(); });
        return false;
    }
    tableHead();
    return true;
}

void OrderTicket::titleLine() {
    drawTitleLine(vsp_, a_.pvPrinter, job_, s_, {QStringLiteral("     "), 13, 13, 2800}, kProc);
}

// The round's 加點 number when the ticket shows it, "" for the order's first
// round. An empty answer is also what a failed read gives: when the database
// went away it is nullopt, so a later round never prints as the first.
std::optional<QString> OrderTicket::orderAddNo() const {
    // Answered before the database is asked, so a lost connection does not stop a ticket that
    // shows no number.
    if (s_.PrintOrderAddNo != QStringLiteral("Y")) return QString();
    const QString no = getOrderAddNo(a_.pvOrderPID, a_.pvOrderTime);
    if (no.isEmpty() && connectionLost()) return std::nullopt;
    return no;
}

bool OrderTicket::orderLines() {
    const OrderHeader& h = job_.header;
    const QString guests = guestText(s_.chkPrintKPortCust, h.CustTotal);
    // Arial and bold stay on for the guests and note lines below, which change just the size,
    // until the staff line turns bold off.
    printStep(kProc, [&] {
        vsp_.setFontName(kArial);
        vsp_.setFontSize(20);
        vsp_.setFontBold(true);
    });
    // Read outside printStep because its failure has to end the heading, and before any text of
    // the order line is drawn.
    const std::optional<QString> addNo = orderAddNo();
    if (!addNo) return false;
    printStep(kProc, [&] {
        const OrderLineInput in{s_.PrintOrderAddNo, *addNo, s_.chkNoSeqNo, a_.pvOrderPID, text::rawSafe(h.TblName),
                                text::toNumber(h.CustTotal), guests};
        vsp_.Text(orderLine(in) + kCrLf);
    });
    os::clock().doEvents();
    // Set after the large order line, so KPortLP spaces the lines below it and not that line
    // itself.
    printStep(kProc, [&] { vsp_.setLineSpacing(s_.KPortLP); });
    if (CustApp == QStringLiteral("FALMO")) {
        printStep(kProc, [&] {
            vsp_.setFontSize(14);
            vsp_.Paragraph(adultsChildrenLine(h.CustCount01, h.CustCount02));
        });
    }
    // Both conditions count: without the second, an order with no note would print empty brackets.
    if (s_.chkPrintKPremark == QStringLiteral("Y") && !job_.KPortOrderNote.isEmpty()) {
        printStep(kProc, [&] {
            vsp_.setFontSize(14);
            vsp_.setCurrentY(vsp_.CurrentY() + 30);
            vsp_.Paragraph(QStringLiteral("   [") + job_.KPortOrderNote + u']');
        });
    }
    printStep(kProc, [&] {
        vsp_.setFontSize(10);
        vsp_.setFontBold(false);
        vsp_.setCurrentY(vsp_.CurrentY() + 30);
        vsp_.Paragraph(staffLine(job_.orderUser, gOPDate, a_.pvOrderTime));
    });
    printStep(kProc, [&] { ruleLine(vsp_, s_.KPortLineWidth); });
    return true;
}

// Draws the head and then leaves the document set up for the item rows. The order of the steps
// matters, as the head has a font size of its own and the rows take whatever the last step sets.
void OrderTicket::tableHead() {
    printStep(kProc, [&] {
        vsp_.setFontName(kArial);
        vsp_.setTableBorder(0);
    });
    printStep(kProc, [&] {
        const TableHead head = tableHeadFor(w_.KPortFORM());
        vsp_.setFontSize(head.fontSize);
        vsp_.AddTableRows(head.format, {}, {head.cells});
    });
    printStep(kProc, [&] {
        ruleLine(vsp_, s_.KPortLineWidth);
        vsp_.setCurrentY(vsp_.CurrentY() + 50);
    });
    // Nothing is drawn here: these are the settings the body's table rows start with, since they
    // bring a format and cells but no font.
    printStep(kProc, [&] {
        const QString layout = w_.KPortFORM();
        vsp_.setTableBorder(0);
        vsp_.setTextAlign(0);
        if (layout == QStringLiteral("ORDER")) {
            vsp_.setFontSize(13);
            vsp_.setFontBold(false);
        } else {
            vsp_.setFontSize(KPFontSize);
            // Sets bold either way: on for "KPAlertQty", explicitly off for the other layouts of
            // this branch.
            vsp_.setFontBold(layout == QStringLiteral("KPAlertQty"));
        }
    });
}

}  // namespace kp::render
