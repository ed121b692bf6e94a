#include "render/ticket/stripdriving.h"

#include "foundation/dbconnect.h"
#include "foundation/globals.h"
#include "foundation/numberseries.h"
#include "foundation/params.h"
#include "foundation/sqlbind.h"
#include "foundation/textlog.h"
#include "platform/core/error.h"
#include "platform/text/numbers.h"
#include "render/frmtmslip.h"
#include "render/printstep.h"
#include "render/strips/striprow.h"
#include "render/ticket/portslipseries.h"
#include "render/ticket/stripqueries.h"

#include <cmath>
#include <optional>

namespace kp::render {
namespace {

const QString kProc = QStringLiteral("PrintKPort");
const QString kY = QStringLiteral("Y");

QString fieldText(const db::Recordset& rs, const char* name) { return rs.field(QLatin1String(name)).text(); }

DrivenRow readDrivenRow(const db::Recordset& rs) {
    DrivenRow r;
    r.ItemName = fieldText(rs, "ItemName");
    r.ItemType = fieldText(rs, "ItemType");
    r.ServType = fieldText(rs, "ServType");
    r.RefKPType = fieldText(rs, "RefKPType");
    r.Remark = fieldText(rs, "Remark");
    r.KSMark = fieldText(rs, "KSMark");
    r.Qty = text::toNumber(fieldText(rs, "Qty"));
    return r;
}

void reprintRecord(const QString& orderPID, const QString& itemName, const QString& rno) {
    WriteAPLog(QStringLiteral("Galdrum"), QStringLiteral("補印菜條"), orderPID + u':' + itemName + u'(' + rno + u')');
}

}  // namespace

StripDriving::StripDriving(frmTMSlip& window, const PrintKPortArgs& args)
    : w_(window),
      s_(window.settings()),
      job_(window.job()),
      a_(args),
      keys_{args.pvOrderPID, args.pvOrderTime, args.pvKPort},
      ds_{s_.KPReturnNoSlip, s_.KPFire,   s_.KPTakeOutSplit, s_.KPTakeOutRED,
          KPSplitS1item,     KPSplitS2item, HideTimeMark,    s_.KPNoNo} {}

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
        return groupedPass() && allPrinted_;
    db::Recordset requeried;
    db::Recordset* rs = nullptr;
    if (!listRows(rs, requeried)) return false;
    if (s_.KPLongSize == kY) longPass(*rs);
    else perRowPass(*rs);
    return allPrinted_;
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

QString StripDriving::drawNumber() {
    const NumberSeries series = StripSeries(a_.pvKPort, gOPDateYMD);
    qint64 no = 0;
    // A failed draw is recorded by the series itself and prints as 0000.
    if (!getXXNo(series.NoCode, series.NoBy, no, &gTemp)) no = 0;
    return QStringLiteral("%1").arg(no, 4, 10, QLatin1Char('0'));
}

QString StripDriving::rowNumber(const DrivenRow& r, const QString& rno, bool logReprint) {
    if (!r.KSMark.isEmpty()) {
        job_.stripMark.clear();
        if (logReprint) printStep(kProc, [&] { reprintRecord(a_.pvOrderPID, r.ItemName, rno); });
        return QStringLiteral("補") + r.KSMark;
    }
    const QString mark = drawNumber();
    job_.stripMark = mark;
    const double number = text::toNumber(rno);
    if (text::isNumeric(rno) && number == std::floor(number)) {
        printStep(kProc, [&] {
            requireCN().execute(QStringLiteral("UPDATE ORDERI SET KSMark = ? WHERE RNo = ?"),
                                {SQLParam(mark), static_cast<qint64>(number)});
        });
    } else {
        WriteErrLog(kProc, ErrorValue{err::TypeMismatch,
                                      QStringLiteral("Item row with RNo \"%1\" printed without a mark").arg(rno)});
    }
    return printedStripNumber(mark, ds_);
}

bool StripDriving::strip(bool red, db::Recordset& rs, const QString& sno, int split) {
    job_.addOnsListed = 0;
    const QString& custTotal = job_.header.CustTotal;
    const bool ok = red || job_.areaRemark == QStringLiteral("RED")
                        ? w_.PrintKPortRed(rs, sno, split, custTotal, job_.deptName)
                        : w_.PrintKPortShortSize(rs, sno, split, custTotal, job_.deptName);
    if (!ok) allPrinted_ = false;
    return ok;
}

void StripDriving::stepOverListed(db::Recordset& rs) {
    // A strip that listed the add-on rows and came back to the item: those
    // rows are on it and get no strips of their own.
    const int listed = job_.addOnsListed;
    printStep(kProc, [&] {
        for (int i = 0; i < listed && !rs.eof(); ++i) {
            rs.moveNext();
            if (rs.eof()) {
                rs.moveLast();
                return;
            }
        }
    });
}

void StripDriving::moveBackTo(db::Recordset& rs, const QString& rno) {
    printStep(kProc, [&] {
        if (rs.eof()) rs.moveLast();
        const int n = rs.recordCount();
        for (int i = 0; i < n && fieldText(rs, "RNo") != rno; ++i) {
            rs.movePrevious();
            if (rs.bof()) {
                rs.moveFirst();
                return;
            }
        }
    });
}

// --- the per-row pass --------------------------------------------------------

void StripDriving::perRowPass(db::Recordset& rs) {
    const int n = rs.recordCount();
    for (int i = 0; i < n && !rs.eof(); ++i) {
        printStep(kProc, [&] { perRowStrips(rs); });
        if (!printStep(kProc, [&] { rs.moveNext(); })) return;
    }
}

void StripDriving::perRowStrips(db::Recordset& rs) {
    const DrivenRow r = readDrivenRow(rs);
    const QString rno = fieldText(rs, "RNo");
    if (s_.KPBELL_ALL == kY) job_.KPortBellDone = false;
    if (skipsStrip(r, ds_)) return;
    const QString sno = rowNumber(r, rno, true);
    const bool red = redStrip(r, job_.takeOut, false, ds_);
    if (stripPerUnit(r, job_.takeOut, ds_)) unitStrips(rs, r, rno, sno, red);
    else singleStrip(rs, r, rno, sno, red);
    stepOverListed(rs);
}

void StripDriving::unitStrips(db::Recordset& rs, const DrivenRow& r, const QString& rno, const QString& sno,
                              bool red) {
    const int units = static_cast<int>(r.Qty);
    for (int unit = 1; unit <= units; ++unit) {
        if (unit > 1) moveBackTo(rs, rno);
        strip(red, rs, sno, unit);
    }
}

void StripDriving::singleStrip(db::Recordset& rs, const DrivenRow& r, const QString& rno, const QString& sno,
                               bool red) {
    strip(red, rs, sno, 0);
    if (CustApp != QStringLiteral("ZR") || !r.RefKPType.startsWith(u'K')) return;
    // This customer's kitchen keeps a second strip; one that does not print
    // only loses its log line.
    moveBackTo(rs, rno);
    job_.addOnsListed = 0;
    const bool copied = w_.PrintKPortShortSize(rs, sno, 0, job_.header.CustTotal, job_.deptName);
    if (copied && !red) WriteLog(QStringLiteral("ZR菜條副本:") + r.ItemName);
}

// --- the long pass -----------------------------------------------------------

void StripDriving::longPass(db::Recordset& rs) {
    const int n = rs.recordCount();
    for (int i = 0; i < n && !rs.eof(); ++i) {
        printStep(kProc, [&] { longStrip(rs, i + 1); });
        if (!printStep(kProc, [&] { rs.moveNext(); })) return;
    }
}

void StripDriving::longStrip(db::Recordset& rs, int counter) {
    const DrivenRow r = readDrivenRow(rs);
    const QString sno = rowNumber(r, fieldText(rs, "RNo"), false);
    job_.KPortTitle = sno;
    if (!w_.PrintKPortItem(rs, sno, counter, QString::number(job_.KPortItemCount), job_.header.ServID))
        allPrinted_ = false;
}

// --- the grouped pass --------------------------------------------------------

bool StripDriving::groupedPass() {
    db::Recordset groups;
    const bool read = printStep(kProc, [&] {
        const BoundQuery q = groupedStripQuery(keys_, w_.KPortRNos());
        groups = requireCN().query(q.sql, q.params);
    });
    if (!read) return false;
    const int n = groups.recordCount();
    for (int i = 0; i < n && !groups.eof(); ++i) {
        printStep(kProc, [&] { groupStrip(groups); });
        if (!printStep(kProc, [&] { groups.moveNext(); })) break;
    }
    return true;
}

void StripDriving::groupStrip(db::Recordset& groups) {
    const DrivenRow r = readDrivenRow(groups);
    if (r.ItemName == QStringLiteral("------") || r.ItemName == QStringLiteral("---")) return;
    if (!s_.KPFire.isEmpty() && r.Remark.left(1) == QStringLiteral("^")) return;
    const bool reprint = !r.KSMark.isEmpty();
    QString sno;
    if (reprint) {
        job_.stripMark.clear();
        sno = QStringLiteral("補") + r.KSMark;
        printStep(kProc, [&] { reprintRecord(a_.pvOrderPID, r.ItemName, QString()); });
    } else {
        sno = drawNumber();
        job_.stripMark = sno;
    }
    // The group as read: the strip may move the rows on.
    std::optional<BoundQuery> mark;
    if (!reprint) mark = groupMarkUpdate(keys_, w_.KPortRNos(), groups, sno);
    strip(redStrip(r, job_.takeOut, true, ds_), groups, sno, 0);
    if (mark) printStep(kProc, [&] { requireCN().execute(mark->sql, mark->params); });
}

}  // namespace kp::render
