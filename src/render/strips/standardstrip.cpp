// The standard item strip, and the entry every strip call of a job goes
// through: it hands the call to the variant the settings choose.

#include "foundation/globals.h"
#include "render/ticketrenderer.h"
#include "render/strips/itemstrip.h"

namespace kp::render {

bool TicketRenderer::PrintKPortShortSize(db::Recordset& pRST, const QString& pvPrintSNo, int pvSplitCount,
                                         const QString& pvCustTotal, const QString& pvKPName) {
    Load();
    // The customer layouts come first, then the listing strip; the QV strip
    // is chosen by the item's department once the row is read.
    if (CustApp == QStringLiteral("MELVO"))
        return PrintKPortItem_2018(pRST, pvPrintSNo, pvSplitCount, pvCustTotal, pvKPName);
    if (CustApp == QStringLiteral("WK"))
        return PrintKPortItem_WK(pRST, pvPrintSNo, pvSplitCount, pvCustTotal, pvKPName);
    if (settings().KPCustStyle == QStringLiteral("RXT"))
        return PrintKPortItem_RXT(pRST, pvPrintSNo, pvSplitCount, pvCustTotal, pvKPName);
    if (settings().KP_A1PS == QStringLiteral("Y"))
        return PrintKPortItem_A1PS(pRST, pvPrintSNo, pvSplitCount, pvCustTotal, pvKPName);
    return ItemStrip(*this, StripKind::Standard, {pvPrintSNo, pvSplitCount, pvCustTotal, pvKPName}).print(pRST);
}

}  // namespace kp::render
