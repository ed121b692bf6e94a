#include "labels/addonlisting.h"

#include "render/strips/addonfolding.h"
#include "render/strips/striprow.h"

namespace kp::labels {

AddOnListing addOnListing(const db::Recordset& rows, const QString& procName, std::optional<int> perUnitOf) {
    if (render::isAddOnType(render::readStripRow(rows).ItemType)) return {};
    db::Recordset cursor = rows;
    render::FoldForm form;
    form.perUnitOf = perUnitOf;
    render::FoldResult folded = render::foldAddOns(cursor, form, {}, procName);
    return {folded.text, std::move(folded.rnos)};
}

}  // namespace kp::labels
