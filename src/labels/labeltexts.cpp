/*
 * Builds what a label prints for the item row a recordset stands on, with small helpers for
 * numbers, lengths and notes. itemBlock reads the row, settles its kind, gathers the add-ons that
 * kind allows and builds the texts last, because an add-on row's prices include the amount of the
 * add-ons after it. The line methods of ItemTexts then only join those finished parts, so they
 * need no access to the rows.
 */
#include "labels/labeltexts.h"

#include "platform/os/clock.h"
#include "platform/text/numbers.h"
#include "render/strips/aloneaddon.h"
#include "render/unitcap.h"

#include <cmath>

namespace kp::labels {

// The trip through 15-digit text drops the binary residue of a sum before the shortest form is
// taken: 0.1 + 0.2 prints 0.3.
QString labelNumber(double v) { return text::shortestDecimal(QString::number(v, 'g', 15).toDouble()); }

qsizetype charCount(const QString& s) { return s.toUcs4().size(); }

QString leftChars(const QString& s, int n) {
    qsizetype end = 0;
    // A surrogate pair advances two code units but counts as one character, so the cut never
    // splits it. An `n` past the end gives the whole text, 0 or less an empty one.
    for (int k = 0; k < n && end < s.size(); ++k)
        end += s[end].isHighSurrogate() && end + 1 < s.size() && s[end + 1].isLowSurrogate() ? 2 : 1;
    return s.left(end);
}

QString withoutTakeOut(QString note) {
    // The word goes first because its removal can bring the slash to the front: "外帶/少冰" becomes
    // "/少冰", then "少冰".
    note.remove(QStringLiteral("外帶"));
    if (note.startsWith(u'/')) note.remove(0, 1);
    return note;
}

QString labelClock(const QString& format) { return os::clock().now().toString(format); }

double readTblSeq(const db::Recordset& rs) { return text::toNumber(rs.field(QStringLiteral("TblSeq")).text()); }

namespace {

ItemKind itemKind(const render::StripRow& row, const db::Recordset& rows, int splitCount) {
    // Tested before the quantity, or an add-on row with quantity 0 would count as a rush call and
    // lose its listing.
    if (render::printsAsListed(row, rows)) return ItemKind::Listed;
    if (row.Qty < 0) return ItemKind::Return;
    if (row.Qty == 0) return ItemKind::Rush;
    return splitCount > 0 ? ItemKind::Unit : ItemKind::Single;
}

// The unit whose share a unit label lists; none on any other label.
std::optional<render::UnitShare> listingUnit(ItemKind kind, double itemQty, int splitCount) {
    if (kind != ItemKind::Unit) return std::nullopt;
    const std::optional<int> units = render::unitCount(itemQty);
    if (!units) return std::nullopt;
    return render::UnitShare{*units, splitCount};
}

// `addOnAmount`: what the add-ons listed after an add-on row add to it.
ItemTexts itemTexts(const render::StripRow& row, bool showPrices, double addOnAmount) {
    ItemTexts t;
    t.name = row.ItemName;
    if (!row.PriceCap.isEmpty()) t.name += u'-' + row.PriceCap;
    // The caption is already in the name here: "魚" at price 300 becomes "魚-時價(300)".
    if (row.PriceCap == QStringLiteral("時價")) t.name += u'(' + labelNumber(row.Price) + u')';
    if (row.Amt == 0 && row.DelMark.toUpper() == QStringLiteral("F")) t.name.prepend(QStringLiteral("[招待]"));
    if (!row.Remark.isEmpty()) t.remark = u'[' + row.Remark + u']';
    // Price 10, amount 20 and add-ons of 5 give "$15", "$25" and "$5". Without prices all three
    // stay empty, and listedLine relies on that to leave out its amount.
    if (showPrices) {
        t.unitPrice = u'$' + labelNumber(row.Price + addOnAmount);
        t.amount = u'$' + labelNumber(row.Amt + addOnAmount);
        if (addOnAmount != 0) t.listedAmount = u'$' + labelNumber(addOnAmount);
    }
    t.qty = row.Qty;
    t.listed = render::listedName(row);
    if (const QString qty = render::listedQty(row); !qty.isEmpty()) t.listed += u'x' + qty;
    return t;
}

bool listsAddOns(ItemKind kind) { return kind != ItemKind::Rush; }

}  // namespace

ItemBlock itemBlock(const db::Recordset& rows, int splitCount, bool showPrices, const QString& procName) {
    const render::StripRow row = render::readStripRow(rows);
    ItemBlock b;
    b.kind = itemKind(row, rows, splitCount);
    double addOnAmount = 0;
    // A rush call keeps the default empty listing and an add-on amount of 0.
    if (listsAddOns(b.kind)) {
        const std::optional<render::UnitShare> unit = listingUnit(b.kind, row.Qty, splitCount);
        b.listing = addOnListing(rows, procName, unit);
        // A dish's label shows its own amount; an add-on row's counts what
        // is listed on it.
        if (render::isAddOnType(row.ItemType) && b.kind != ItemKind::Return) addOnAmount = addOnsAfter(rows, unit).amount;
    }
    b.texts = itemTexts(row, showPrices, addOnAmount);
    return b;
}

QString ItemTexts::returnLine() const {
    // The mark already says it is a return, so the sign is dropped: -2 prints as 2份.
    return QStringLiteral("[退]") + name + u' ' + labelNumber(std::abs(qty)) + QStringLiteral("份") + remark;
}

QString ItemTexts::rushLine() const { return QStringLiteral("[快]") + name + remark; }

QString ItemTexts::unitLine() const { return name + remark + u' ' + unitPrice; }

QString ItemTexts::singleLine() const { return name + u'x' + labelNumber(qty) + remark + u' ' + amount; }

QString ItemTexts::listedLine() const { return listedAmount.isEmpty() ? listed : listed + u' ' + listedAmount; }

}  // namespace kp::labels
