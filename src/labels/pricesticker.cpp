/*
 * Draws identical price stickers into a document the caller has already begun, one per page.
 * Before each sticker it decides whether a new page is needed, then resets position and font.
 */
#include "labels/pricesticker.h"

#include "foundation/texthelpers.h"
#include "labels/labelcall.h"
#include "labels/labeldesign.h"
#include "platform/os/clock.h"

namespace kp::labels {
namespace {

bool pageHoldsOutput(const printdoc::PrintControl& vsp) {
    // Only the last page is looked at, as drawing goes on there; with no open document the answer
    // is false.
    const printdoc::Document* doc = vsp.IsDocOpen() ? vsp.document() : nullptr;
    return doc && !doc->pages.empty() && !doc->pages.back().elements.empty();
}

}  // namespace

bool drawPriceStickers(printdoc::PrintControl& vsp, const LabelSettings& settings, const QVariant& pvCount,
                       const QString& pvItemCode, const QVariant& pvPrice) {
    return runDesign(QStringLiteral("WIN_30S"), [&] {
        const int copies = copyCount(pvCount);
        for (int i = 1; i <= copies; ++i) {
            // The first sticker uses the current page if that is still blank, which avoids feeding
            // an empty label.
            if (i > 1 || pageHoldsOutput(vsp)) vsp.NewPage();
            vsp.setCurrentY(0);
            vsp.setCurrentX(0);
            vsp.setFontBold(false);
            os::clock().doEvents();
            vsp.setFontSize(settings.KPLabelFontSize);
            vsp.Text(u' ' + pvItemCode + kLineEnd);
            vsp.Text(QStringLiteral("NT ") + variantText(pvPrice) + QStringLiteral("元"));
        }
    });
}

}  // namespace kp::labels
