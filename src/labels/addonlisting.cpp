/*
 * Gathers the add-on rows behind an item for its labels: addOnsAfter joins and sums them itself,
 * while addOnListing leaves the joining to the folding used for strips. Both walk a copy of the
 * recordset. rowsOnPaper works on a finished listing and tells which of its rows were printed
 * whole.
 */
#include "labels/addonlisting.h"

#include "labels/labeltexts.h"
#include "render/strips/addonfolding.h"
#include "render/strips/aloneaddon.h"
#include "render/strips/striprow.h"

#include <algorithm>
#include <cmath>

namespace kp::labels {
namespace {

// An amount of 10 / 3 becomes 333 cents and so 3.33.
double inCents(double v) { return static_cast<double>(std::llround(v * 100)) / 100; }

}  // namespace

AddOns addOnsAfter(const db::Recordset& rows, std::optional<render::UnitShare> unit) {
    AddOns a;
    db::Recordset cursor = rows;
    const render::StripRow head = rows.eof() ? render::StripRow{} : render::readStripRow(rows);
    for (cursor.moveNext(); !cursor.eof(); cursor.moveNext()) {
        const render::StripRow r = render::readStripRow(cursor);
        // Each row is tested against the head, not against the row before it; the first that fails
        // ends the item's add-ons.
        if (!render::listedUnder(head.ItemType, head.Qty, r.ItemType, r.Qty)) break;
        ++a.count;
        const std::optional<double> share = render::unitAddOnQty(r, unit);
        // The unit has no share in this row: it is counted, but gives no text, row number or
        // amount.
        if (!share) continue;
        const double qty = *share;
        QString remark = r.Remark.isEmpty() ? QString() : u'-' + r.Remark;
        if (qty > 1) remark += u'*' + labelNumber(qty);
        a.text += r.ItemName + remark + u' ';
        if (r.RNo) a.rnos.push_back(*r.RNo);
        if (r.Price == 0) continue;
        // Quantity 2 at price 5 adds 10 without a unit. With three units a "T" row adds 10 / 3,
        // rounded to 3.33; another row adds the unit's own quantity times 5.
        if (!unit) a.amount += r.Qty * r.Price;
        else if (r.ItemType.startsWith(u'T')) a.amount += inCents(r.Qty * r.Price / unit->units);
        else a.amount += inCents(qty * r.Price);
    }
    return a;
}

AddOnListing addOnListing(const db::Recordset& rows, const QString& procName, std::optional<render::UnitShare> unit) {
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
    // Blanks are left out because `lost` does not count them. For "/AB*2/CD" with 2 lost, 6 of 8
    // characters printed: the row ending at 5 is on the label, the one ending at 8 is not.
    const int printed = nonBlank(listing.text.size()) - lost;
    std::vector<qint64> out;
    for (std::size_t i = 0; i < listing.rnos.size(); ++i)
        if (nonBlank(listing.ends[i]) <= printed) out.push_back(listing.rnos[i]);
    return out;
}

}  // namespace kp::labels
