// The QV strip: the items of the QV department when the customer is "QV".
// The listing strip's head and colours, its own item table, add-ons one per
// line each with a "-", and two boxes with QVSlipRemark in place of the
// table line. Returns fold their add-ons; rush calls and unit strips leave
// them to the driving.

#include "render/ticketrenderer.h"
#include "render/strips/stripdocument.h"
#include "render/strips/striplayout.h"

namespace kp::render {
namespace {

const QString kY = QStringLiteral("Y");

class QVStrip : StripLayout {
public:
    QVStrip(TicketRenderer& renderer, StripCall call)
        : StripLayout(renderer, std::move(call), QStringLiteral("frmTMSlip_PrintKPortQVSlip")) {}

    bool print(db::Recordset& rs) {
        prepare(rs, false);
        StripDocument doc(w_.vsp(), proc_);
        start(doc);
        head(doc);
        dashHeaderLine(doc);
        redForReturns(doc);
        timeLine(doc, 9, QStringLiteral("印單時間:"));
        orderNote(doc);
        blackUnderRedHead(doc);
        itemTable(doc);
        addOns(doc, rs);
        footer(doc);
        remarkBoxes(doc);
        return finish(doc);
    }

private:
    void itemTable(StripDocument& doc) {
        printdoc::PrintControl& vsp = doc.vsp();
        doc.draw([&] { vsp.setCurrentY(vsp.CurrentY() + 20); });
        itemTableSettings(doc);
        // The caption after the quantity needs the wider quantity cell.
        const QString format = s_.KPPriceCapTail == kY ? QStringLiteral("<2750|^900;") : QStringLiteral("<2800|^850;");
        const ItemRowForm form{wrappedRemark(row_.Remark), true, false, false, format};
        const TableRowOp op = itemRowOp(form);
        doc.draw([&] { vsp.AddTableRows(op.format, {}, {op.cells}); });
    }

    void addOns(StripDocument& doc, db::Recordset& rs) {
        if (isAddOnType(row_.ItemType) || row_.Qty == 0 || (row_.Qty > 0 && c_.pvSplitCount > 0)) return;
        FoldForm form{s_.KPSlipA1Line == kY, std::nullopt};
        form.dashEachLine = true;
        const FoldResult folded = foldAddOns(rs, form);
        if (folded.text.isEmpty()) return;
        doc.draw([&] { doc.vsp().AddTableRows(QStringLiteral("150|3500;"), {}, {{QString(), folded.text}}); });
    }

    void remarkBoxes(StripDocument& doc) {
        printdoc::PrintControl& vsp = doc.vsp();
        doc.draw([&] {
            vsp.setFontSize(s_.KPItemFontSize - 2);
            vsp.Paragraph(QString());
            vsp.setCurrentY(vsp.CurrentY() + 300);
            vsp.setTableBorder(7);
            vsp.AddTableRows(QStringLiteral("^1900|^1900;"), {}, {{s_.QVSlipRemark, s_.QVSlipRemark}});
        });
    }
};

}  // namespace

bool TicketRenderer::PrintKPortQVSlip(db::Recordset& pRST, const QString& pvPrintSNo, int pvSplitCount,
                                      const QString& pvCustTotal, const QString& pvKPName) {
    Load();
    return QVStrip(*this, {pvPrintSNo, pvSplitCount, pvCustTotal, pvKPName}).print(pRST);
}

}  // namespace kp::render
