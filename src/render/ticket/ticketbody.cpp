// The ticket's item rows: the sort mode's re-query, then the rows built by
// buildTicketRows drawn onto the document.

#include "foundation/dbconnect.h"
#include "foundation/globals.h"
#include "foundation/params.h"
#include "render/ticketrenderer.h"
#include "render/printconventions.h"
#include "render/printstep.h"
#include "render/ticket/orderround.h"
#include "render/ticket/orderticket.h"
#include "render/ticket/rowquery.h"
#include "render/ticket/ticketbodydrawing.h"
#include "render/ticket/ticketrows.h"

namespace kp::render {
namespace {

const QString kProc = QStringLiteral("PrintKPort");

}  // namespace

QString OrderTicket::sortMode() const {
    if (a_.pvNoSort && *a_.pvNoSort == QStringLiteral("Y")) return {};
    return s_.KPSortByType;
}

bool OrderTicket::rows() {
    job_.KPortSortMode = sortMode();

    // A round whose rows cannot be read again prints no ticket: it is
    // abandoned and the call fails, so the round can be reprinted.
    const std::optional<BoundQuery> sortQuery =
        sortModeQuery(job_.KPortSortMode, {a_.pvOrderPID, a_.pvOrderTime, a_.pvKPort});
    std::optional<std::vector<ItemRow>> listOrder;
    const std::optional<std::vector<ItemRow>> items = sortedRows(job_.items, sortQuery, kProc, &listOrder);
    if (!items) {
        printStep(kProc, [&] { vsp_.KillDoc(); });
        return false;
    }

    TicketRowOptions opt;
    opt.listOrder = std::move(listOrder);
    opt.layout = w_.KPortFORM();
    opt.sortMode = job_.KPortSortMode;
    opt.KPFire = s_.KPFire;
    opt.KPPrintMenuRemark = s_.KPPrintMenuRemark;
    opt.KPPrintItemCode = KPPrintItemCode;
    opt.KPChangeItemRed = s_.KPChangeItemRed;
    opt.KPItemRed2 = s_.KPItemRed2;
    opt.KPSlipA1Line = s_.KPSlipA1Line;
    opt.CustApp = CustApp;
    opt.title = job_.KPortTitle;
    opt.orderPID = a_.pvOrderPID;
    if (CustApp == QStringLiteral("ZR")) {
        QString v;
        if (getParamValue(QStringLiteral("KPNoFreeRemark"), v)) opt.freeRemark = v.toUpper();
    }

    DbMenuLookup menu(requireCN());
    const TicketBody body = buildTicketRows(*items, opt, &menu);
    drawTicketBody(vsp_, body, s_.KPortLineWidth, kProc);
    job_.KPortItemCount = body.itemCount;
    job_.KPortQtyTotal = body.qtyTotal;
    return true;
}

}  // namespace kp::render
