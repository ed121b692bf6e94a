// The ticket's item rows: the sort mode's re-query, then the rows built by
// buildTicketRows drawn onto the document.

#include "foundation/dbconnect.h"
#include "foundation/globals.h"
#include "foundation/params.h"
#include "render/frmtmslip.h"
#include "render/printconventions.h"
#include "render/printstep.h"
#include "render/ticket/orderround.h"
#include "render/ticket/orderticket.h"
#include "render/ticket/rowquery.h"
#include "render/ticket/ticketrows.h"

namespace kp::render {
namespace {

const QString kProc = QStringLiteral("PrintKPort");

struct OpDrawer {
    printdoc::PrintControl& vsp;
    int lineWidth;

    void operator()(const TableRowOp& r) const { vsp.AddTableRows(r.format, {}, {r.cells}); }
    void operator()(const ColorSwitchOp& c) const {
        colorSwitch(vsp, {c.color, c.deviceFont, 12, c.primer, c.moveUp});
        vsp.setFontName(QStringLiteral("Arial"));
        vsp.setFontSize(KPFontSize);
    }
    void operator()(const PageBreakOp& p) const {
        ruleLine(vsp, lineWidth);
        vsp.Paragraph(QStringLiteral("      (續次頁)"));
        vsp.NewPage();
        vsp.Paragraph(p.continuation);
        ruleLine(vsp, lineWidth);
        vsp.setCurrentY(vsp.CurrentY() + 50);
    }
    void operator()(const RuleRowOp&) const {
        vsp.setCurrentY(vsp.CurrentY() + 100);
        vsp.DrawLine(vsp.MarginLeft() + 100, vsp.CurrentY(), lineWidth, vsp.CurrentY());
        vsp.setCurrentY(vsp.CurrentY() + 200);
    }
};

}  // namespace

bool OrderTicket::rows() {
    job_.KPortSortMode = s_.KPSortByType;
    if (a_.pvNoSort && *a_.pvNoSort == QStringLiteral("Y")) job_.KPortSortMode.clear();

    // A round whose rows cannot be read again prints no ticket: it is
    // abandoned and the call fails, so the round can be reprinted.
    std::vector<ItemRow> items;
    const bool read = printStep(kProc, [&] {
        if (auto q = sortModeQuery(job_.KPortSortMode, {a_.pvOrderPID, a_.pvOrderTime, a_.pvKPort})) {
            job_.items.close();
            job_.items = requireCN().query(q->sql, q->params);
        }
        items = readItemRows(job_.items);
    });
    if (!read) {
        printStep(kProc, [&] { vsp_.KillDoc(); });
        return false;
    }

    TicketRowOptions opt;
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
    const TicketBody body = buildTicketRows(items, opt, &menu);
    const OpDrawer draw{vsp_, s_.KPortLineWidth};
    for (const TicketOp& op : body.ops) printStep(kProc, [&] { std::visit(draw, op); });
    job_.KPortItemCount = body.itemCount;
    job_.KPortQtyTotal = body.qtyTotal;
    return true;
}

}  // namespace kp::render
