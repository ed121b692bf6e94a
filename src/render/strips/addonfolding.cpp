/*
 * Walks the add-on rows behind an item, joins their texts, marks the listed rows where a mark is
 * given, and can step the recordset back to the item. `foldAddOns` advances through `nextAddOn`,
 * asks `unitAddOnQty` for the unit's share, has `addOnText` word it and `markAddOn` store the
 * mark. The recordset's position is the state they share: it must stand on the item at the start.
 */
#include "render/strips/addonfolding.h"

#include "foundation/sqlbind.h"
#include "foundation/textlog.h"
#include "platform/core/error.h"
#include "platform/text/numbers.h"
#include "render/printstep.h"
#include "render/strips/aloneaddon.h"
#include "render/strips/striprow.h"

#include <cmath>

namespace kp::render {
namespace {

QString num(double v) { return text::shortestDecimal(v); }

QString addOnText(const StripRow& a, double qty, const FoldForm& form, const QString& remark) {
    const bool marked = form.absQty ? std::abs(qty) > 1 : qty > 1;
    const QString qtyMark = marked ? u'*' + num(qty) : QString();
    if (form.oneLineEach) return (form.dashEachLine ? QStringLiteral("-") : QString()) + a.ItemName + qtyMark + u' ' + remark;
    // Compares the row's own quantity with the item's: under an item of 2, an add-on of 2 prints
    // without "*2", while one of 3 falls through and prints "*3".
    if (!form.unit && a.Qty > 1 && form.itemQty && a.Qty == *form.itemQty) return u'/' + a.ItemName + u' ' + remark;
    return u'/' + a.ItemName + qtyMark + remark;
}

void markAddOn(const StripRow& a, const FoldMarking& marking, const QString& procName) {
    // A row with no RNo text at all is passed over silently; one whose text gives no number is
    // logged below.
    if (!marking.cn || marking.mark.isEmpty() || a.RNoText.isEmpty()) return;
    if (!a.RNo) {
        WriteErrLog(procName, ErrorValue{err::TypeMismatch,
                                         QStringLiteral("Add-on row with RNo \"%1\" was not marked").arg(a.RNoText)});
        return;
    }
    // Each update is guarded by itself, so a failed mark is logged and the fold goes on with the
    // next row.
    printStep(procName, [&] {
        marking.cn->execute(QStringLiteral("UPDATE ORDERI SET KSMark = ? WHERE RNo = ?"),
                            {SQLParam(marking.mark), *a.RNo});
    });
}

// Moves to the next add-on row listed under the head; false (the position
// settled) at the end of the rows or at a row that is not listed.
bool nextAddOn(db::Recordset& rs, const StripRow& head) {
    if (rs.eof()) return false;
    rs.moveNext();
    if (rs.eof()) {
        rs.moveLast();
        return false;
    }
    // The row has to be read to be judged, so the move comes first and is taken back when the row
    // is not listed under the head.
    if (const StripRow next = readStripRow(rs); !listedUnder(head.ItemType, head.Qty, next.ItemType, next.Qty)) {
        rs.movePrevious();
        return false;
    }
    return true;
}

}  // namespace

std::optional<double> unitAddOnQty(const StripRow& a, std::optional<UnitShare> unit) {
    // Fewer than one unit counts as no share, which also keeps the divisions below from dividing
    // by zero.
    if (!unit || unit->units < 1) return a.Qty;
    const double q = a.Qty;
    const int u = unit->units;
    // A POS often leaves a taste's quantity empty: it is still wanted on
    // every plate.
    if (a.ItemType == QStringLiteral("T1") || a.ItemType == QStringLiteral("TN"))
        return q > 0 && std::fmod(q, u) == 0 ? q / u : q;
    // Whole quantities only: beyond 2^53 a double holds no odd numbers.
    if (!(q > 0) || q != std::floor(q) || q > 9e15) return unit->unit == 1 ? std::optional(q) : std::nullopt;
    const auto whole = static_cast<qint64>(q);
    // For 7 over 3 units, 7 / 3 is 2 with 1 left over: unit 1 gets 3, units 2 and 3 get 2. For 2
    // over 3 units, unit 3 gets 0 and so does not list the row.
    const qint64 share = whole / u + (unit->unit <= whole % u ? 1 : 0);
    if (share == 0) return std::nullopt;
    return static_cast<double>(share);
}

FoldResult foldAddOns(db::Recordset& rs, const FoldForm& form, const FoldMarking& marking, const QString& procName) {
    FoldResult out;
    try {
        const int n = rs.recordCount();
        const StripRow head = rs.eof() ? StripRow{} : readStripRow(rs);
        for (int i = 0; i < n && nextAddOn(rs, head); ++i) {
            const StripRow a = readStripRow(rs);
            // Counted, and its RNo kept, before the share is asked: `lastRNo` has to follow the
            // recordset's position even past a row this unit does not list.
            ++out.folded;
            if (a.RNo) out.lastRNo = a.RNo;
            const std::optional<double> share = unitAddOnQty(a, form.unit);
            if (!share) continue;
            const double qty = *share;
            const QString remark = a.Remark.isEmpty() ? QString() : u'-' + a.Remark;
            const QString part = addOnText(a, qty, form, remark);
            if (form.oneLineEach && !out.text.isEmpty()) out.text += QStringLiteral("\r\n");
            out.text += part;
            if (a.RNo) {
                out.rnos.push_back(*a.RNo);
                // Taken after the append, so the offset includes this row's text; `ends` and
                // `rnos` grow together and share an index.
                out.ends.push_back(out.text.size());
            }
            markAddOn(a, marking, procName);
        }
    } catch (...) {
        // What was folded before the failure is still returned.
        WriteErrLog(procName);
    }
    return out;
}

void moveBackToItem(db::Recordset& rs, qint64 itemRNo, qint64 runningRNo, const QString& procName) {
    try {
        const int n = rs.recordCount();
        // `runningRNo` stands for the row the recordset is on: with rows 10, 11, 12, an item of 10
        // and a start of 12, it steps back twice. A start not above `itemRNo` moves nothing.
        for (int i = 0; i < n && runningRNo > itemRNo; ++i) {
            rs.movePrevious();
            if (rs.bof()) {
                rs.moveFirst();
                return;
            }
            const std::optional<qint64> r = readRNo(rs);
            if (!r) return;
            runningRNo = *r;
        }
    } catch (...) {
        WriteErrLog(procName);
    }
}

}  // namespace kp::render
