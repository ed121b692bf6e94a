#include "render/ticket/stripdriving.h"

#include "foundation/dbconnect.h"
#include "foundation/globals.h"
#include "foundation/params.h"
#include "foundation/sqlbind.h"
#include "foundation/textlog.h"
#include "platform/core/error.h"
#include "platform/text/numbers.h"
#include "render/ticketrenderer.h"
#include "render/papernumber.h"
#include "render/printserver.h"
#include "render/printstep.h"
#include "render/roundcut.h"
#include "render/strips/striprow.h"
#include "render/ticket/portslipseries.h"
#include "render/ticket/stripqueries.h"
#include "render/unitcap.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kp::render {
namespace {

const QString kProc = QStringLiteral("PrintKPort");
const QString kY = QStringLiteral("Y");

QString fieldText(const db::Recordset& rs, const char* name) { return rs.field(QLatin1String(name)).text(); }

}  // namespace

StripDriving::StripDriving(TicketRenderer& renderer, const PrintKPortArgs& args)
    : w_(renderer),
      s_(renderer.settings()),
      job_(renderer.job()),
      a_(args),
      keys_{args.pvOrderPID, args.pvOrderTime, args.pvKPort},
      ds_{s_.KPReturnNoSlip, s_.KPFire,   s_.KPTakeOutSplit, s_.KPTakeOutRED,
          KPSplitS1item,     KPSplitS2item, HideTimeMark,    s_.KPNoNo},
      continuing_(renderer.resume().continues && job_.storedMark.isEmpty()) {}

bool StripDriving::run() {
    if (a_.pvPrintItem != kY) return true;
    if (a_.pvPrinter == QStringLiteral("CPrinter")) job_.KPortBellDone = true;
    if (s_.TakeOutNoSlip == kY && job_.takeOut) return true;
    // When selecting the printer failed, the control still holds the previous
    // job's printer: no strip of this round may print there.
    const bool selected = printStep(kProc, [&] {
        if (w_.vsp().Device() != a_.pvPrinter)
            throw Error(err::PrinterError, QStringLiteral("Printer \"%1\" could not be selected").arg(a_.pvPrinter));
    });
    if (!selected) return false;

    if (job_.KPortSortMode == QStringLiteral("ITEM") || job_.KPortSortMode == QStringLiteral("WK"))
        return groupedPass() && allPrinted_ && !abandoned_;
    db::Recordset requeried;
    db::Recordset* rs = nullptr;
    if (!listRows(rs, requeried)) return false;
    if (s_.KPLongSize == kY) longPass(*rs);
    else perRowPass(*rs);
    return allPrinted_ && !abandoned_;
}

bool StripDriving::listRows(db::Recordset*& rs, db::Recordset& requeried) {
    // A sorted ticket read its rows in another order: the strips go in list
    // order.
    if (!job_.KPortSortMode.isEmpty() && a_.pvPrintList == kY) {
        const bool read = printStep(kProc, [&] {
            const BoundQuery q = listOrderQuery(keys_, w_.KPortRNos());
            requeried = requireCN().query(q.sql, q.params);
        });
        if (!read) return false;
        rs = &requeried;
    } else {
        rs = &job_.items;
    }
    return printStep(kProc, [&] {
        if (rs->recordCount() > 0) rs->moveFirst();
    });
}

void StripDriving::reprintRecord(const QString& itemName, const QString& rno) {
    printStep(kProc, [&] {
        WriteAPLog(QStringLiteral("Galdrum"), QStringLiteral("補印菜條"),
                   a_.pvOrderPID + u':' + itemName + u'(' + rno + u')');
    });
}

std::optional<QString> StripDriving::drawNumber() {
    const NumberSeries series = StripSeries(a_.pvKPort, gOPDateYMD);
    const std::optional<qint64> no = drawPaperNumber(series.NoCode, series.NoBy);
    if (!no) {
        abandoned_ = true;
        return std::nullopt;
    }
    return paperMark(*no);
}

std::optional<StripDriving::Number> StripDriving::rowNumber(const DrivenRow& r, const QString& rno, bool logReprint) {
    if (!r.KSMark.isEmpty()) {
        if (logReprint) reprintRecord(r.ItemName, rno);
        return Number{QString(), QStringLiteral("補") + r.KSMark};
    }
    const std::optional<QString> mark = drawNumber();
    if (!mark) return std::nullopt;
    return Number{*mark, printedStripNumber(*mark, ds_)};
}

bool StripDriving::cut() {
    // A stop from outside (SIGTERM, Ctrl+C) lets the round finish; only one
    // still printing well after it ends here, between two rows, unmarked:
    // the next start prints what it still owes.
    if (!abandoned_ && roundCut(keys_.kPort, keys_.orderPID, keys_.orderTime)) abandoned_ = true;
    return abandoned_;
}

bool StripDriving::onPaper(const DrivenRow& r) const { return continuing_ && !r.KSMark.isEmpty(); }

void StripDriving::storeNumber(const UnstoredNumber& n) {
    const std::optional<BoundQuery> update = numberUpdate(keys_, n);
    if (!update) return;
    const bool stored = printStep(kProc, [&] { requireCN().execute(update->sql, update->params); });
    if (!stored && connectionLost()) w_.keepUnstored(n);
}

bool StripDriving::strip(bool red, db::Recordset& rs, const QString& sno, int split) {
    job_.clearFolded();
    const QString& custTotal = job_.header.CustTotal;
    const bool ok = red || job_.areaRemark == QStringLiteral("RED")
                        ? w_.PrintKPortRed(rs, sno, split, custTotal, job_.deptName)
                        : w_.PrintKPortShortSize(rs, sno, split, custTotal, job_.deptName);
    noteFailure(ok);
    return ok;
}

void StripDriving::noteFailure(bool ok) {
    if (ok) return;
    allPrinted_ = false;
    // A strip lost with the print server: the round's strips end here and
    // the round waits for the server, so none prints out of its order.
    if (printServerAway()) abandoned_ = true;
}

StripDriving::Printed StripDriving::printedBy(bool accepted) const {
    return Printed{accepted, job_.foldedRows, job_.foldedRNos};
}

std::optional<UnstoredNumber> StripDriving::stripNumber(const QString& mark, const QString& itemRNo,
                                                        const std::vector<qint64>& addOns) const {
    if (mark.isEmpty()) return std::nullopt;
    std::vector<qint64> rnos;
    const double number = text::toNumber(itemRNo);
    if (text::isNumeric(itemRNo) && number == std::floor(number) && text::toWhole(number))
        rnos.push_back(*text::toWhole(number));
    else
        WriteErrLog(kProc, ErrorValue{err::TypeMismatch,
                                      QStringLiteral("Item row with RNo \"%1\" printed without a mark").arg(itemRNo)});
    rnos.insert(rnos.end(), addOns.begin(), addOns.end());
    return UnstoredNumber{mark, std::move(rnos), {}};
}

void StripDriving::markPrinted(const QString& mark, const QString& itemRNo, const std::vector<qint64>& addOns) {
    if (const std::optional<UnstoredNumber> n = stripNumber(mark, itemRNo, addOns)) storeNumber(*n);
}

void StripDriving::markCut(const QString& mark, const QString& itemRNo, const std::vector<qint64>& addOns) {
    if (!printServerAway()) return;
    if (const std::optional<UnstoredNumber> n = stripNumber(mark, itemRNo, addOns)) keepCut(*n);
}

void StripDriving::keepCut(const UnstoredNumber& n) {
    if (printServerAway()) w_.keepCut(n);
}

void StripDriving::moveTo(db::Recordset& rs, int at) {
    printStep(kProc, [&] { rs.setAbsolutePosition(at); });
}

void StripDriving::stepOver(db::Recordset& rs, int at, int folded) {
    // The strips may leave the rows anywhere among the add-ons they folded
    // (the add-on rows' RNo may lie on either side of the item's): the
    // driving goes on from the last row they carried, by place.
    printStep(kProc, [&] { rs.setAbsolutePosition(std::min(at + std::max(folded, 0), rs.recordCount())); });
}

// --- the per-row pass --------------------------------------------------------

void StripDriving::perRowPass(db::Recordset& rs) {
    const int n = rs.recordCount();
    for (int i = 0; i < n && !rs.eof() && !cut(); ++i) {
        printStep(kProc, [&] { perRowStrips(rs); });
        if (abandoned_ || !printStep(kProc, [&] { rs.moveNext(); })) return;
    }
}

void StripDriving::perRowStrips(db::Recordset& rs) {
    const int at = rs.absolutePosition();
    const DrivenRow r = readDrivenRow(rs);
    const QString rno = fieldText(rs, "RNo");
    if (s_.KPBELL_ALL == kY) job_.KPortBellDone = false;
    if (skipsStrip(r, ds_) || skipsWithItsDish(r, rs, ds_) || onPaper(r)) return;
    const std::optional<Number> number = rowNumber(r, rno, true);
    if (!number) return;
    const bool red = redStrip(r, job_.takeOut, false, ds_);
    const Printed p = stripPerUnit(r, job_.takeOut, ds_) ? unitStrips(rs, at, r, number->printed, red)
                                                          : singleStrip(rs, at, r, number->printed, red);
    if (p.accepted) markPrinted(number->mark, rno, p.foldedRNos);
    else markCut(number->mark, rno, p.foldedRNos);
    if (abandoned_) return;
    stepOver(rs, at, p.foldedRows);
}

StripDriving::Printed StripDriving::unitStrips(db::Recordset& rs, int at, const DrivenRow& r, const QString& sno,
                                               bool red) {
    const std::optional<int> units = unitCount(r.Qty);
    if (!units) {
        // A quantity no kitchen orders: one strip of the whole quantity, and
        // the round goes on.
        WriteErrLog(kProc, ErrorValue{err::Overflow, beyondUnitsText(a_.pvOrderPID, r.ItemName, r.Qty,
                                                                      QStringLiteral("printed as one strip"))});
        return printedBy(strip(red, rs, sno, 0));
    }
    Printed p;
    for (int unit = 1; unit <= *units && !abandoned_; ++unit) {
        if (unit > 1) moveTo(rs, at);
        const bool ok = strip(red, rs, sno, unit);
        // Every unit carries the same add-ons.
        if (unit == 1) p = printedBy(ok);
        else p.accepted = p.accepted && ok;
    }
    return p;
}

StripDriving::Printed StripDriving::singleStrip(db::Recordset& rs, int at, const DrivenRow& r, const QString& sno,
                                                bool red) {
    const Printed p = printedBy(strip(red, rs, sno, 0));
    if (CustApp != QStringLiteral("ZR") || !r.RefKPType.startsWith(u'K')) return p;
    // This customer's kitchen keeps a second strip; one that does not print
    // only loses its log line. The marks follow the first strip.
    moveTo(rs, at);
    job_.clearFolded();
    const bool copied = w_.PrintKPortShortSize(rs, sno, 0, job_.header.CustTotal, job_.deptName);
    if (copied && !red) WriteLog(QStringLiteral("ZR菜條副本:") + r.ItemName);
    // The first strip's number is stored all the same: it is on paper.
    if (!copied && printServerAway()) abandoned_ = true;
    return p;
}

// --- the long pass -----------------------------------------------------------

void StripDriving::longPass(db::Recordset& rs) {
    const int n = rs.recordCount();
    for (int i = 0; i < n && !rs.eof() && !cut(); ++i) {
        printStep(kProc, [&] { longStrip(rs, i + 1); });
        if (abandoned_ || !printStep(kProc, [&] { rs.moveNext(); })) return;
    }
}

void StripDriving::longStrip(db::Recordset& rs, int counter) {
    const int at = rs.absolutePosition();
    const DrivenRow r = readDrivenRow(rs);
    const QString rno = fieldText(rs, "RNo");
    if (onPaper(r)) {
        // Its set head's add-on rows were listed on it.
        stepOver(rs, at, isSetHead(r.ItemType) ? addOnRowsAfter(rs) : 0);
        return;
    }
    const std::optional<Number> number = rowNumber(r, rno, false);
    if (!number) return;
    job_.KPortTitle = number->printed;
    job_.clearFolded();
    const bool ok =
        w_.PrintKPortItem(rs, number->printed, counter, QString::number(job_.KPortItemCount), job_.header.ServID);
    noteFailure(ok);
    // The add-on rows listed under a set head keep no mark.
    if (ok) markPrinted(number->mark, rno, {});
    else markCut(number->mark, rno, {});
    stepOver(rs, at, job_.foldedRows);
}

}  // namespace kp::render
