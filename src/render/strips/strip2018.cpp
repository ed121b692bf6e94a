// The customer layout of "MELVO": the table name alone at the top in 20 pt
// bold red, the item row without its remark, the remark and the add-ons on
// red rows of their own (an add-on of the item's own quantity without it),
// black from the footer on, and the recordset handed back on the item row.

#include "platform/printdoc/fontface.h"
#include "render/ticketrenderer.h"
#include "render/strips/stripdocument.h"
#include "render/strips/striplayout.h"

namespace kp::render {
namespace {

const QString kY = QStringLiteral("Y");

class Strip2018 : StripLayout {
public:
    Strip2018(TicketRenderer& renderer, StripCall call)
        : StripLayout(renderer, std::move(call), QStringLiteral("PrintKPortItem_2018")) {}

    bool print(db::Recordset& rs) {
        prepare(rs, true);
        StripDocument doc(w_.vsp(), proc_);
        start(doc);
        doc.draw([&] { doc.vsp().setTextAlign(6); });
        tableHead(doc);
        timeLine(doc, 10, QStringLiteral("  印單:"));
        orderNote(doc);
        itemRow(doc);
        if (row_.Qty != 0) {
            if (row_.Qty > 0) remarkRow(doc);
            addOns(doc, rs);
        }
        if (red_) blackAgain(doc);
        footer(doc);
        tableNameLine(doc);
        return finish(doc);
    }

private:
    void tableHead(StripDocument& doc) {
        printdoc::PrintControl& vsp = doc.vsp();
        if (s_.chkPrintKPItemRED == kY) {
            redHead(doc);
            red_ = true;
        } else {
            plainHead(doc, 20, true);
        }
        if (!red_) {
            switchRed(doc);
            red_ = true;
        }
        doc.draw([&] {
            vsp.setFontSize(20);
            vsp.setFontBold(true);
            vsp.Paragraph(row_.TblName);
        });
        // A return or rush call stays red from the heading on.
        if (row_.Qty > 0 || listed_) blackAgain(doc);
        belowHeader(doc);
    }

    void blackAgain(StripDocument& doc) {
        switchBlack(doc);
        red_ = false;
    }

    // The remark and the add-ons print in the red device font at the item
    // size, bold as the item table left it.
    void redRows(StripDocument& doc) {
        if (red_) return;
        red_ = true;
        printdoc::PrintControl& vsp = doc.vsp();
        doc.draw([&] {
            vsp.setTextColor(255);
            vsp.setFontName(printdoc::kFont8cpiRed);
            vsp.setFontSize(8);
            vsp.Paragraph(QStringLiteral("  "));
            vsp.Text(QStringLiteral(" \r\n"));
            vsp.setCurrentY(vsp.CurrentY() - 200);
            vsp.setFontSize(s_.KPItemFontSize);
        });
    }

    void itemRow(StripDocument& doc) {
        printdoc::PrintControl& vsp = doc.vsp();
        doc.draw([&] { vsp.setCurrentY(vsp.CurrentY() + 20); });
        itemTableSettings(doc);
        const ItemRowForm form{row_.Remark, false, s_.KPAlertQty == kY};
        const TableRowOp op = itemRowOp(form);
        doc.draw([&] { vsp.AddTableRows(op.format, {}, {op.cells}); });
    }

    void remarkRow(StripDocument& doc) {
        if (row_.Remark.isEmpty()) return;
        redRows(doc);
        doc.draw([&] { doc.vsp().AddTableRows(QStringLiteral("^300|<3300;"), {}, {{QString(), row_.Remark}}); });
    }

    void addOns(StripDocument& doc, db::Recordset& rs) {
        if (isAddOnType(row_.ItemType)) return;
        const FoldResult folded = foldAddOns(rs, {s_.KPSlipA1Line == kY, row_.Qty});
        // Back on the item row, so that further unit strips of the item can
        // follow; the driving steps over the listed rows.
        if (row_.RNo && folded.lastRNo) moveBackToItem(rs, *row_.RNo, *folded.lastRNo, proc_);
        if (folded.text.isEmpty()) return;
        redRows(doc);
        doc.draw([&] { doc.vsp().AddTableRows(QStringLiteral("300|3300;"), {}, {{QString(), folded.text}}); });
    }

    bool red_ = false;
};

}  // namespace

bool TicketRenderer::PrintKPortItem_2018(db::Recordset& pRST, const QString& pvPrintSNo, int pvSplitCount,
                                         const QString& pvCustTotal, const QString& pvKPName) {
    Load();
    return Strip2018(*this, {pvPrintSNo, pvSplitCount, pvCustTotal, pvKPName}).print(pRST);
}

}  // namespace kp::render
