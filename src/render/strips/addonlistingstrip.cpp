// The add-on listing strip: the item's add-ons listed on its strip (an
// add-on of the item's own quantity without it), the recordset handed back
// on the item row so further unit strips of the item can follow.

#include "render/ticketrenderer.h"
#include "render/strips/itemstrip.h"

namespace kp::render {

bool TicketRenderer::PrintKPortItem_A1PS(db::Recordset& pRST, const QString& pvPrintSNo, int pvSplitCount,
                                         const QString& pvCustTotal, const QString& pvKPName) {
    Load();
    return ItemStrip(*this, StripKind::AddOnListing, {pvPrintSNo, pvSplitCount, pvCustTotal, pvKPName}).print(pRST);
}

}  // namespace kp::render
