#include "render/ticket/orderticket.h"

#include "render/ticketrenderer.h"
#include "render/ticket/portslipseries.h"
#include "render/ticket/stripdriving.h"

namespace kp::render {
namespace {

const QString kProc = QStringLiteral("PrintKPort");
const QString kY = QStringLiteral("Y");

}  // namespace

OrderTicket::OrderTicket(TicketRenderer& renderer, PrintKPortArgs args)
    : w_(renderer),
      vsp_(renderer.vsp()),
      s_(renderer.settings()),
      job_(renderer.job()),
      a_(std::move(args)),
      round_(renderer, {kProc, &PortSlipSeries, {}}, {a_.pvOrderPID, a_.pvOrderTime, a_.pvKPort}, a_.pvPrinter,
             a_.pvPreview) {}

bool OrderTicket::print() {
    if (!round_.checkPrinter()) return false;
    if (s_.KPPrintESC == kY)
        return w_.ESCKPort(a_.pvOrderPID, a_.pvOrderTime, a_.pvKPort, a_.pvPrinter, a_.pvPrintList, a_.pvPrintItem,
                           false);
    const RoundSetUp::Outcome o = round_.readRound();
    if (o != RoundSetUp::Outcome::Print) return o == RoundSetUp::Outcome::Done;
    // The row count; the ticket's rows count afresh, a job without ticket keeps it.
    job_.KPortItemCount = job_.items.recordCount();

    // A ticket on paper before this call is not printed again: only what
    // the round still owes does.
    if (a_.pvPrintList == kY && !w_.resume().ticketOnPaper) {
        if (!round_.startDocument()) return false;
        if (!heading() || !rows()) return false;
        if (!footer()) return false;
        w_.setTicketOnPaper();
    } else if (a_.pvPrintList == kY) {
        // The strips still owed go as the ticket on paper sorted them
        // (grouped, or in list order), as they went before the outage.
        job_.KPortSortMode = sortMode();
    }
    return StripDriving(w_, a_).run();
}

}  // namespace kp::render
