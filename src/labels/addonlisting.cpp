#include "labels/addonlisting.h"

#include "foundation/globals.h"
#include "render/strips/addonfolding.h"
#include "render/strips/striprow.h"

namespace kp::labels {

QString addOnListing(const db::Recordset& rows, const QString& printSNo, const QString& procName) {
    if (render::isAddOnType(render::readStripRow(rows).ItemType)) return {};
    db::Recordset cursor = rows;
    const QString mark = printSNo.startsWith(u'補') ? QString() : printSNo;
    return render::foldAddOns(cursor, {}, {gCN.get(), mark}, procName).text;
}

}  // namespace kp::labels
