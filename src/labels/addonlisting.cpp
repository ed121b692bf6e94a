#include "labels/addonlisting.h"

#include "render/strips/addonfolding.h"
#include "render/strips/striprow.h"

namespace kp::labels {

AddOnListing addOnListing(const db::Recordset& rows, const QString& procName, std::optional<render::UnitShare> unit) {
    if (render::isAddOnType(render::readStripRow(rows).ItemType)) return {};
    db::Recordset cursor = rows;
    render::FoldForm form;
    form.unit = unit;
    render::FoldResult folded = render::foldAddOns(cursor, form, {}, procName);
    return {folded.text, std::move(folded.rnos)};
}

}  // namespace kp::labels
