// The strip style "RXT": the listing strip's head 600 lower, the order-taker
// and table line, the item row without the remark, no footer, and at the end
// the remark in large type: each part between "." on its own, a number at
// 64 pt, other text at 48 pt one "、" piece a line. Unit strips leave the
// add-ons to the driving.

#include "platform/text/numbers.h"
#include "render/ticketrenderer.h"
#include "render/strips/rxtremark.h"
#include "render/strips/stripdocument.h"
#include "render/strips/striplayout.h"

namespace kp::render {
namespace {

const QString kY = QStringLiteral("Y");

class RXTStrip : StripLayout {
public:
    RXTStrip(TicketRenderer& renderer, StripCall call)
        : StripLayout(renderer, std::move(call), QStringLiteral("PrintKPortItem_RXT")) {}

    bool print(db::Recordset& rs) {
        prepare(rs, true);
        StripDocument doc(w_.vsp(), proc_);
        start(doc);
        head(doc);
        doc.draw([&] {
            doc.vsp().setCurrentX(0);
            doc.vsp().setCurrentY(doc.vsp().CurrentY() + 600);
        });
        dashHeaderLine(doc);
        redForReturns(doc);
        printTimeLine(doc, 9, QStringLiteral("印單時間:"));
        tableLine(doc);
        orderNote(doc);
        blackUnderRedHead(doc);
        if (itemRow(doc)) addOns(doc, rs);
        doc.draw([&] {
            doc.vsp().setFontName(QStringLiteral("Arial"));
            doc.vsp().setFontBold(false);
        });
        remarkBlock(doc);
        return finish(doc);
    }

private:
    void tableLine(StripDocument& doc) {
        QString line = QStringLiteral("   桌: ") + row_.TblName;
        if (text::toNumber(c_.pvCustTotal) > 0) line += QStringLiteral("    客數: ") + c_.pvCustTotal;
        doc.draw([&] { doc.vsp().Text(line + QStringLiteral("\r\n")); });
    }

    // True when the add-ons are this strip's to list.
    bool itemRow(StripDocument& doc) {
        printdoc::PrintControl& vsp = doc.vsp();
        doc.draw([&] { vsp.setCurrentY(vsp.CurrentY() + 20); });
        itemTableSettings(doc);
        const ItemRowForm form{row_.Remark, false};
        const TableRowOp op = itemRowOp(form);
        doc.draw([&] { vsp.AddTableRows(op.format, {}, {op.cells}); });
        return row_.Qty < 0 || (row_.Qty > 0 && c_.pvSplitCount == 0);
    }

    void addOns(StripDocument& doc, db::Recordset& rs) {
        if (isAddOnType(row_.ItemType)) return;
        const FoldResult folded = foldAddOns(rs, {s_.KPSlipA1Line == kY, std::nullopt});
        if (folded.text.isEmpty()) return;
        doc.draw([&] { doc.vsp().AddTableRows(QStringLiteral("150|3500;"), {}, {{QString(), folded.text}}); });
    }

    // Left, not bold, "Arial", in the ink the strip is in. A piece wider
    // than the strip wraps.
    void remarkBlock(StripDocument& doc) {
        if (row_.Remark.isEmpty()) return;
        printdoc::PrintControl& vsp = doc.vsp();
        doc.draw([&] { vsp.setFontSize(30); });
        for (const RemarkPart& part : remarkParts(row_.Remark)) {
            if (part.numeric) {
                doc.draw([&] {
                    vsp.setFontSize(64);
                    vsp.Paragraph(part.lines.value(0));
                });
                continue;
            }
            doc.draw([&] {
                vsp.setFontSize(48);
                vsp.setFontBold(false);
            });
            for (const QString& piece : part.lines) doc.draw([&] { vsp.Paragraph(piece); });
            doc.draw([&] { vsp.setCurrentY(vsp.CurrentY() + 300); });
        }
    }
};

}  // namespace

bool TicketRenderer::PrintKPortItem_RXT(db::Recordset& pRST, const QString& pvPrintSNo, int pvSplitCount,
                                        const QString& pvCustTotal, const QString& pvKPName) {
    Load();
    return RXTStrip(*this, {pvPrintSNo, pvSplitCount, pvCustTotal, pvKPName}).print(pRST);
}

}  // namespace kp::render
