// The grouped strip pass of the strip driving (KPortSortMode "ITEM" or
// "WK"): one strip per group of equal rows in menu order, an item with its
// add-on rows and an add-on that no item takes each on a strip of its own at
// its place in that order. Grouped strips show the plain number and are red
// for returns too; none gets a customer copy.

#include "foundation/dbconnect.h"
#include "platform/text/numbers.h"
#include "render/ticketrenderer.h"
#include "render/printstep.h"
#include "render/strips/aloneaddon.h"
#include "render/ticket/stripdriving.h"
#include "render/ticket/stripqueries.h"

namespace kp::render {
namespace {

const QString kProc = QStringLiteral("PrintKPort");

std::optional<qint64> aloneRNo(const db::Recordset& groups) {
    const db::Field f = groups.field(QStringLiteral("ItemRNo"));
    if (f.isNull()) return std::nullopt;
    return text::toWhole(text::toNumber(f.text()));
}

}  // namespace

bool StripDriving::groupedPass() {
    // The round's rows in list order tell which rows print alone.
    db::Recordset list;
    GroupedPlan plan;
    const bool planned = printStep(kProc, [&] {
        const BoundQuery q = listOrderQuery(keys_, w_.KPortRNos());
        list = requireCN().query(q.sql, q.params);
        plan = planGroupedStrips(list, s_.KPFire);
    });
    if (!planned) return false;
    db::Recordset groups;
    const bool read = printStep(kProc, [&] {
        const BoundQuery q = groupedStripQuery(keys_, plan.grouped, plan.aloneRNos());
        groups = requireCN().query(q.sql, q.params);
    });
    if (!read) return false;
    const int n = groups.recordCount();
    for (int i = 0; i < n && !groups.eof() && !cut(); ++i) {
        printStep(kProc, [&] { groupedStrip(groups, list, plan); });
        if (!printStep(kProc, [&] { groups.moveNext(); })) break;
    }
    return true;
}

void StripDriving::groupedStrip(db::Recordset& groups, db::Recordset& list, const GroupedPlan& plan) {
    const std::optional<qint64> alone = aloneRNo(groups);
    if (!alone) {
        groupStrip(groups, plan);
        return;
    }
    const auto it = plan.alone.find(*alone);
    if (it != plan.alone.end()) aloneStrip(list, it->second);
}

bool StripDriving::skippedInGroupedPass(const DrivenRow& r) const {
    return printsNoGroupedStrip(r.ItemName, r.Remark, s_.KPFire);
}

// A grouped strip shows its number plain, whatever the number form.
std::optional<StripDriving::Number> StripDriving::groupedNumber(const DrivenRow& r, const QString& rno) {
    std::optional<Number> number = rowNumber(r, rno, true);
    if (number && !number->mark.isEmpty()) number->printed = number->mark;
    return number;
}

void StripDriving::groupStrip(db::Recordset& groups, const GroupedPlan& plan) {
    const DrivenRow r = readDrivenRow(groups);
    if (skippedInGroupedPass(r) || onPaper(r)) return;
    // A group names no row.
    const std::optional<Number> number = groupedNumber(r, QString());
    if (!number) return;
    // The group as read, marked among its own rows once its strip is on
    // paper.
    std::optional<UnstoredNumber> mark;
    if (!number->mark.isEmpty()) mark = groupNumber(plan.grouped, groups, number->mark);
    // The group's row alone: no row after it in the query is folded in.
    db::Recordset row = groups.rowsFromCurrent(1);
    const bool printed = strip(redStrip(r, job_.takeOut, true, ds_), row, number->printed, 0);
    if (printed && mark) storeNumber(*mark);
    else if (mark) keepCut(*mark);
}

void StripDriving::aloneStrip(db::Recordset& list, const AloneRows& rows) {
    if (!printStep(kProc, [&] { list.setAbsolutePosition(rows.position); })) return;
    const DrivenRow r = readDrivenRow(list);
    const QString rno = list.field(QStringLiteral("RNo")).text();
    if (skippedInGroupedPass(r)) return;
    // An item on paper before: the add-on rows it took are looked at one by
    // one, each on paper with its own stored number or still owed.
    int folded = 0;
    if (!onPaper(r)) {
        const std::optional<Number> number = groupedNumber(r, rno);
        if (!number) return;
        // Returns print red in this pass; an add-on that prints as the
        // ticket lists it is none.
        const bool returnsRed = !printsAsListed(readStripRow(list), list);
        const Printed p = printedBy(strip(redStrip(r, job_.takeOut, returnsRed, ds_), list, number->printed, 0));
        if (p.accepted) markPrinted(number->mark, rno, p.foldedRNos);
        else markCut(number->mark, rno, p.foldedRNos);
        if (abandoned_) return;
        folded = p.foldedRows;
    }
    // Add-on rows the item took but its strip did not fold (a red return
    // folds none) print alone after it.
    for (int at = rows.position + 1 + folded; at < rows.position + rows.rows && !abandoned_; ++at)
        aloneStrip(list, {at, 1});
}

}  // namespace kp::render
