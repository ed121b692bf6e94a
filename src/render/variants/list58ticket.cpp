/*
 * Prints one order round on narrow paper through the renderer's print control. print() lets the
 * shared round set-up check the printer and read the round, and document() then draws head, rows
 * and footer between the start and the end of one print document. Settings and job are references
 * into the renderer, not copies. The quantity total passes from rows() to footer() in a member.
 */
#include "render/variants/list58ticket.h"

#include "foundation/dbconnect.h"
#include "foundation/globals.h"
#include "platform/os/program.h"
#include "render/ticketrenderer.h"
#include "render/printconventions.h"
#include "render/printstep.h"
#include "render/ticket/orderround.h"
#include "render/ticket/portslipseries.h"
#include "render/ticket/ticketbodydrawing.h"
#include "render/ticket/tickettexts.h"
#include "render/variants/list58layout.h"

namespace kp::render {
namespace {

const QString kProc = QStringLiteral("PrintList58");

}  // namespace

// round_ is built from a_, so a_ must stay declared before it in the class; args is already moved
// from by then.
List58Ticket::List58Ticket(TicketRenderer& renderer, List58Args args)
    : w_(renderer),
      vsp_(renderer.vsp()),
      s_(renderer.settings()),
      job_(renderer.job()),
      a_(std::move(args)),
      round_(renderer, {kProc, &EscPortSlipSeries, list58TitleWords()}, {a_.pvOrderPID, a_.pvOrderTime, a_.pvKPort},
             a_.pvPrinter, a_.pvPreview) {}

bool List58Ticket::print() {
    if (!round_.checkPrinter()) return false;
    const RoundSetUp::Outcome o = round_.readRound();
    // Done ends the call successfully without a document; an outcome other than Done or Print is a
    // failure.
    if (o != RoundSetUp::Outcome::Print) return o == RoundSetUp::Outcome::Done;
    return document();
}

// Everything between StartDoc and EndDoc; a ticket whose rows cannot be
// read or that cannot be submitted is abandoned, never reported printed.
bool List58Ticket::document() {
    if (!round_.startDocument()) {
        printStep(kProc, [&] { vsp_.KillDoc(); });
        return false;
    }
    head();
    if (!rows()) {
        printStep(kProc, [&] { vsp_.KillDoc(); });
        return false;
    }
    footer();
    return endDocument();
}

bool List58Ticket::rows() {
    const List58Layout layout = list58Layout(w_.KPortFORM());
    printStep(kProc, [&] {
        vsp_.setTableBorder(0);
        vsp_.setTextAlign(6);
        vsp_.setFontSize(KPFontSize);
        vsp_.setFontBold(layout.bodyBold);
    });
    const std::optional<BoundQuery> sortQuery =
        list58SortQuery(s_.KPSortByType, {a_.pvOrderPID, a_.pvOrderTime, a_.pvKPort});
    std::optional<std::vector<ItemRow>> listOrder;
    // sortedRows gets a pointer to listOrder, so listOrder is moved into the options only after
    // this call. An empty result makes document() abandon the ticket.
    const std::optional<std::vector<ItemRow>> items = sortedRows(job_.items, sortQuery, kProc, &listOrder);
    if (!items) return false;

    TicketRowOptions opt;
    opt.listOrder = std::move(listOrder);
    opt.profile = list58RowProfile();
    opt.layout = w_.KPortFORM();
    opt.sortMode = s_.KPSortByType;
    opt.KPFire = s_.KPFire;
    opt.KPPrintItemCode = KPPrintItemCode;
    opt.KPChangeItemRed = s_.KPChangeItemRed;
    opt.title = job_.KPortTitle;
    opt.orderPID = a_.pvOrderPID;
    DbMenuLookup menu(requireCN(), kProc);
    const TicketBody body = buildTicketRows(*items, opt, &menu);
    drawTicketBody(vsp_, body, kList58RuleEnd, kProc);
    // Kept for footer(), which prints it and so must run after this method.
    qtyTotal_ = body.qtyTotal;
    return true;
}

void List58Ticket::footer() {
    printStep(kProc, [&] {
        ruleLine(vsp_, kList58RuleEnd);
        vsp_.setCurrentY(vsp_.CurrentY() + 100);
    });
    printStep(kProc, [&] {
        vsp_.setLineSpacing(120);
        setIntegerSetting(vsp_, 100);
        vsp_.setFontName(QStringLiteral("細明體"));
        vsp_.setFontSize(12);
        vsp_.setTextAlign(6);
    });
    printStep(kProc, [&] {
        vsp_.setFontSize(10);
        vsp_.Paragraph(footerLine(qtyTotal_, job_.header.CustTotal));
    });
    printStep(kProc, [&] { ringBell(vsp_, job_.KPortBellDone); });
}

bool List58Ticket::endDocument() {
    const bool ended = printStep(kProc, [&] { vsp_.EndDoc(); });
    if (!ended) printStep(kProc, [&] { vsp_.KillDoc(); });
    // The document name goes back to the program's on success and failure alike; the result is
    // that of EndDoc alone.
    printStep(kProc, [&] { vsp_.setDocName(os::programName()); });
    return ended;
}

}  // namespace kp::render
