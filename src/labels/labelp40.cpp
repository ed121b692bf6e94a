/*
 * Draws one label on the current page: table and sequence, a line with time and running count, a
 * rule, then the item and its add-ons. The item is a single paragraph here, whatever its kind.
 * That paragraph and the listing shrink together in drawFitted, while the lines above keep their
 * sizes.
 */
#include "labels/labelp40.h"

#include "labels/addonlisting.h"
#include "labels/labelfit.h"
#include "labels/labeltexts.h"
#include "platform/text/numbers.h"
#include "render/printstep.h"
#include "render/strips/striprow.h"

namespace kp::labels {
namespace {

const QString kProc = QStringLiteral("PrintItem_P40");

QString itemLine(const ItemTexts& t, ItemKind kind) {
    switch (kind) {
        case ItemKind::Return: return t.returnLine();
        case ItemKind::Rush: return t.rushLine();
        case ItemKind::Listed: return t.listedLine();
        case ItemKind::Unit: return t.unitLine();
        case ItemKind::Single: return t.singleLine();
    }
    // Every kind returns above; a value outside the enum would give an empty paragraph.
    return {};
}

}  // namespace

bool drawLabelP40(printdoc::PrintControl& vsp, const LabelSettings& settings, const db::Recordset& pRST,
                  const LabelCall& call, std::vector<qint64>* listed) {
    return render::printStep(kProc, [&] {
        vsp.setTextAlign(6);
        vsp.setFontBold(false);
        vsp.setMarginLeft(0);
        vsp.setCurrentX(0);
        const render::StripRow row = render::readStripRow(pRST);
        vsp.setFontSize(settings.KPLabelFontSize);
        vsp.Text(u' ' + row.TblName + QStringLiteral(" N") + text::zeroPad(readTblSeq(pRST), 4) + kLineEnd);
        vsp.setCurrentY(vsp.CurrentY() + 10);
        vsp.setFontSize(10);
        // The job counts labels, not items: "Q:2/5" is the second label drawn of five, and each
        // unit of an item moves it on by one.
        vsp.Text(labelClock(QStringLiteral("MM/dd HH:mm")) + QStringLiteral("  Q:") + QString::number(call.pvPrintQty) +
                 u'/' + QString::number(call.pvTotalQty) + kLineEnd);
        labelRule(vsp, 2000, 30);

        // This label always shows its prices.
        const ItemBlock shown = itemBlock(pRST, call.pvSplitCount, true, kProc);
        const AddOnListing& listing = shown.listing;
        // Built once, outside the block, so the trials differ only in font size.
        const QString item = itemLine(shown.texts, shown.kind);
        const auto block = [&](double size) {
            vsp.setFontSize(size);
            vsp.Paragraph(item);
            if (!listing.text.isEmpty()) vsp.Paragraph(listing.text);
        };
        // The listing ends the label: what did not print is its end.
        const Fitted fitted =
            drawFitted(vsp, settings.KPLabelFontSize, vsp.PageHeight(), block, {row.ItemName, call.pvPrintSNo});
        // The loss is 0 unless the text overflowed even at the smallest size, so a label that
        // fitted reports its listing as wholly printed.
        if (listed) *listed = rowsOnPaper(listing, fitted.lost);
    });
}

}  // namespace kp::labels
