/*
 * Draws one label on the current page: the header, the table line and a rule, then the item and
 * its add-ons as one block. Only that block goes through drawFitted, so the lines above keep their
 * size and stay put while smaller sizes are tried. itemBlock settles the kind and the texts,
 * drawItem breaks them into lines, and what the fitting cut off decides which add-on rows are
 * reported back.
 */
#include "labels/labelp35.h"

#include "labels/addonlisting.h"
#include "labels/labelfit.h"
#include "labels/labeltexts.h"
#include "render/printstep.h"
#include "render/strips/striprow.h"

namespace kp::labels {
namespace {

const QString kProc = QStringLiteral("PrintItem_P35");

// Unit 2 of number 0012 on port K1 gives "K1-0012-2 14:05"; with split count 0 it is "K1-0012
// [14:05]".
QString header(const LabelCall& call) {
    const QString time = labelClock(QStringLiteral("HH:mm"));
    const QString label = call.pvKPName + u'-' + call.pvPrintSNo;
    if (call.pvSplitCount > 0) return label + u'-' + QString::number(call.pvSplitCount) + u' ' + time;
    return label + QStringLiteral(" [") + time + u']';
}

// Short names stand on a line of their own, the rest on the next.
void drawItem(printdoc::PrintControl& vsp, const ItemTexts& t, ItemKind kind) {
    switch (kind) {
        case ItemKind::Return: vsp.Paragraph(t.returnLine()); return;
        case ItemKind::Rush: vsp.Paragraph(t.rushLine()); return;
        case ItemKind::Listed: vsp.Paragraph(t.listedLine()); return;
        case ItemKind::Unit:
            if (charCount(t.name) > 7) {
                vsp.Paragraph(t.unitLine());
                return;
            }
            vsp.Paragraph(t.name);
            vsp.Paragraph(t.remark + u' ' + t.unitPrice);
            return;
        case ItemKind::Single:
            // One character less than a unit's name may have, since "x" and the quantity share
            // this line: a 7-character name stands alone as a unit but runs on here.
            if (charCount(t.name) > 6) {
                vsp.Paragraph(t.singleLine());
                return;
            }
            vsp.Paragraph(t.name + u'x' + labelNumber(t.qty));
            if (charCount(t.remark + t.amount) > 1) vsp.Paragraph(t.remark + u' ' + t.amount);
            return;
    }
}

}  // namespace

bool drawLabelP35(printdoc::PrintControl& vsp, const LabelSettings& settings, const db::Recordset& pRST,
                  const LabelCall& call, std::vector<qint64>* listed) {
    return render::printStep(kProc, [&] {
        vsp.setTextAlign(6);
        vsp.setFontBold(false);
        const render::StripRow row = render::readStripRow(pRST);
        vsp.setFontSize(8);
        vsp.Text(header(call) + kLineEnd);
        vsp.setCurrentY(vsp.CurrentY() + 20);
        vsp.setFontSize(settings.KPLabelFontSize);
        vsp.Text(QStringLiteral("桌: ") + row.OrderPID + kLineEnd);
        labelRule(vsp, 1600, 30);

        const ItemBlock item = itemBlock(pRST, call.pvSplitCount, settings.KPLabelNoPrice != QStringLiteral("Y"), kProc);
        const AddOnListing& listing = item.listing;
        // May run several times for one label, so it sets its own size and leaves nothing behind
        // but what it draws.
        const auto block = [&](double size) {
            vsp.setFontSize(size);
            drawItem(vsp, item.texts, item.kind);
            if (!listing.text.isEmpty()) vsp.Paragraph(listing.text);
        };
        // The listing ends the label: what did not print is its end.
        const Fitted fitted =
            drawFitted(vsp, settings.KPLabelFontSize, vsp.PageHeight(), block, {row.ItemName, call.pvPrintSNo});
        // Reached only when the drawing raised nothing; after an error the caller's list stays as
        // it was passed.
        if (listed) *listed = rowsOnPaper(listing, fitted.lost);
    });
}

}  // namespace kp::labels
