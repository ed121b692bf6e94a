// The customer layout of "WK": the table name (20 pt bold) and the line
// department-number (10 pt) in red at the top, the order-taker line, the
// item row, its remark on a red row of its own and the add-ons on a
// full-width row. Unit strips leave the add-ons to the driving.

#include "render/ticketrenderer.h"
#include "render/strips/stripdocument.h"
#include "render/strips/striplayout.h"

namespace kp::render {
namespace {

const QString kY = QStringLiteral("Y");
const QString kWideRow = QStringLiteral("3650;");

class WKStrip : StripLayout {
public:
    WKStrip(TicketRenderer& renderer, StripCall call)
        : StripLayout(renderer, std::move(call), QStringLiteral("PrintKPortItem_WK")) {}

    bool print(db::Recordset& rs) {
        prepare(rs, true);
        StripDocument doc(w_.vsp(), proc_);
        start(doc);
        heading(doc);
        // Always the order taker and the time of printing.
        printTimeLine(doc, 10, QStringLiteral("印單時間:"));
        orderNote(doc);
        const bool listAddOns = itemRows(doc);
        if (listAddOns) addOns(doc, rs);
        footer(doc);
        tableNameLine(doc);
        return finish(doc);
    }

private:
    // Red by the ink alone: this layout never selects a red device font.
    void heading(StripDocument& doc) {
        printdoc::PrintControl& vsp = doc.vsp();
        doc.draw([&] {
            vsp.setTextAlign(6);
            vsp.setFontName(QStringLiteral("Arial"));
            vsp.setFontSize(20);
            vsp.setFontBold(true);
            vsp.setTextColor(255);
            vsp.Paragraph(row_.TblName);
        });
        doc.draw([&] {
            vsp.setFontBold(false);
            vsp.setTextAlign(6);
            vsp.setFontSize(10);
            vsp.Paragraph(c_.pvKPName + u'-' + c_.pvPrintSNo);
        });
        doc.draw([&] { vsp.setTextColor(0); });
    }

    // The item row, and under an order its remark on a red row; true when
    // the add-ons are this strip's to list.
    bool itemRows(StripDocument& doc) {
        printdoc::PrintControl& vsp = doc.vsp();
        doc.draw([&] { vsp.setCurrentY(vsp.CurrentY() + 20); });
        itemTableSettings(doc);
        const QString remark = wrappedRemark(row_.Remark);
        const ItemRowForm form{remark, false, s_.KPAlertQty == kY};
        const TableRowOp op = itemRowOp(form);
        doc.draw([&] { vsp.AddTableRows(op.format, {}, {op.cells}); });
        if (row_.Qty == 0) return false;
        if (row_.Qty > 0 && !remark.isEmpty()) {
            doc.draw([&] {
                vsp.setTextColor(255);
                vsp.AddTableRows(kWideRow, {}, {{remark}});
            });
        }
        return row_.Qty < 0 || c_.pvSplitCount == 0;
    }

    // In the ink the remark row left; black afterwards.
    void addOns(StripDocument& doc, db::Recordset& rs) {
        if (isAddOnType(row_.ItemType)) return;
        const FoldResult folded = foldAddOns(rs, {s_.KPSlipA1Line == kY, std::nullopt});
        if (!folded.text.isEmpty()) doc.draw([&] { doc.vsp().AddTableRows(kWideRow, {}, {{folded.text}}); });
        doc.draw([&] { doc.vsp().setTextColor(0); });
    }
};

}  // namespace

bool TicketRenderer::PrintKPortItem_WK(db::Recordset& pRST, const QString& pvPrintSNo, int pvSplitCount,
                                       const QString& pvCustTotal, const QString& pvKPName) {
    Load();
    return WKStrip(*this, {pvPrintSNo, pvSplitCount, pvCustTotal, pvKPName}).print(pRST);
}

}  // namespace kp::render
