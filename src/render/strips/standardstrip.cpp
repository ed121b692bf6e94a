// The standard item strip, and the entry every strip call of a job goes
// through: it hands the call to the variant the settings choose.

#include "render/frmtmslip.h"
#include "render/strips/itemstrip.h"

namespace kp::render {

bool frmTMSlip::PrintKPortShortSize(db::Recordset& pRST, const QString& pvPrintSNo, int pvSplitCount,
                                    const QString& pvCustTotal, const QString& pvKPName) {
    Load();
    // The customer layouts ("MELVO", "WK", "RXT") come before the listing
    // strip once they exist; until then those customers get the strip their
    // KP_A1PS setting chooses.
    if (settings().KP_A1PS == QStringLiteral("Y"))
        return PrintKPortItem_A1PS(pRST, pvPrintSNo, pvSplitCount, pvCustTotal, pvKPName);
    return ItemStrip(*this, StripKind::Standard, {pvPrintSNo, pvSplitCount, pvCustTotal, pvKPName}).print(pRST);
}

}  // namespace kp::render
