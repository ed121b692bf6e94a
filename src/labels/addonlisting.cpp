#include "labels/addonlisting.h"

#include "render/strips/addonfolding.h"
#include "render/strips/striprow.h"

#include <algorithm>

namespace kp::labels {

AddOnListing addOnListing(const db::Recordset& rows, const QString& procName, std::optional<render::UnitShare> unit) {
    if (render::isAddOnType(render::readStripRow(rows).ItemType)) return {};
    db::Recordset cursor = rows;
    render::FoldForm form;
    form.unit = unit;
    render::FoldResult folded = render::foldAddOns(cursor, form, {}, procName);
    return {folded.text, std::move(folded.rnos), std::move(folded.ends)};
}

std::vector<qint64> rowsOnPaper(const AddOnListing& listing, int lost) {
    const auto nonBlank = [&](qsizetype end) {
        const QStringView s = QStringView(listing.text).first(end);
        return static_cast<int>(std::count_if(s.begin(), s.end(), [](QChar c) { return !c.isSpace(); }));
    };
    const int printed = nonBlank(listing.text.size()) - lost;
    std::vector<qint64> out;
    for (std::size_t i = 0; i < listing.rnos.size(); ++i)
        if (nonBlank(listing.ends[i]) <= printed) out.push_back(listing.rnos[i]);
    return out;
}

}  // namespace kp::labels
