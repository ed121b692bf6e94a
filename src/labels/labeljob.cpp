#include "labels/labeljob.h"

#include "foundation/dbconnect.h"
#include "foundation/globals.h"
#include "foundation/params.h"
#include "foundation/sqlbind.h"
#include "foundation/textlog.h"
#include "labels/labelrenderer.h"
#include "labels/labeltexts.h"
#include "platform/core/error.h"
#include "platform/settings/registry.h"
#include "platform/text/numbers.h"
#include "render/papernumber.h"
#include "render/printserver.h"
#include "render/printstep.h"
#include "render/roundcut.h"
#include "render/strips/addonfolding.h"
#include "render/strips/striprow.h"
#include "render/ticket/orderround.h"
#include "render/ticket/rowquery.h"
#include "render/ticket/stripqueries.h"
#include "render/unitcap.h"

#include <algorithm>

namespace kp::labels {
namespace {

const QString kProc = QStringLiteral("PrintKPort");
const QString kY = QStringLiteral("Y");

template <typename F>
bool step(F&& f) {
    return render::printStep(kProc, std::forward<F>(f));
}

}  // namespace

int listedAfter(const db::Recordset& rows) { return addOnsAfter(rows).count; }

int labelTotal(const db::Recordset& rows) {
    int total = 0;
    db::Recordset cursor = rows;
    cursor.moveFirst();
    while (!cursor.eof()) {
        const render::StripRow r = render::readStripRow(cursor);
        const int listed = render::isRuleRow(r.ItemName) ? 0 : listedAfter(cursor);
        if (r.Qty > 0 && !render::isRuleRow(r.ItemName)) {
            // The labels the row gets: its whole units when it is labelled
            // unit by unit (2.5 cups get two), else one. Each row counts at
            // most kMaxUnitsPerRow: the sum fits easily.
            const std::optional<int> units = render::unitCount(r.Qty);
            total += r.ItemType == QStringLiteral("PT") || !(r.Qty > 1) || !units ? 1 : *units;
        }
        for (int i = 0; i <= listed && !cursor.eof(); ++i) cursor.moveNext();
    }
    return total;
}

LabelJob::LabelJob(LabelRenderer& renderer, LabelDrawer& drawer, LabelJobArgs args)
    : w_(renderer), drawer_(drawer), a_(std::move(args)) {}

bool LabelJob::run() {
    if (skippedAsDiningOrder()) {
        w_.setKPortSlipNo(0);
        return true;
    }
    bell();
    if (!readRound()) return false;
    if (items_.recordCount() == 0) {
        w_.setKPortSlipNo(0);
        return true;
    }
    if (!numberRun() || !printerUsable() || !hasDesign()) return false;
    // The labels are one document: a round cut before it puts none on
    // paper; once it is drawn, a stop waits for it.
    if (render::roundCut(a_.pvKPort, a_.pvOrderPID, a_.pvOrderTime) || !startDocument()) return false;
    walk();
    return endDocument();
}

// PrintLabelTakeOut "Y": only take-out orders, orders without an id and
// the port "PO" get labels.
bool LabelJob::skippedAsDiningOrder() const {
    if (w_.settings().PrintLabelTakeOut != kY) return false;
    if (a_.pvOrderPID.isEmpty() || a_.pvKPort == QStringLiteral("PO")) return false;
    const QString head = a_.pvOrderPID.left(2);
    return head != QStringLiteral("外賣") && head != QStringLiteral("外帶") && head != QStringLiteral("外送");
}

// The label printer's bell is the drawer pulse, once per job. A printer
// that is empty or not installed gets none: the printer checks below refuse
// the job with their log lines, and no box holds the service.
void LabelJob::bell() {
    installed_ = !a_.pvPrinter.isEmpty() && w_.IsPrinterInstalled(a_.pvPrinter);
    bool done = false;
    step([&] { done = settings::GetSetting(QStringLiteral("DO3"), QStringLiteral("KP"), QStringLiteral("chkNoBell")) == kY; });
    // A round that continues after an outage rang its bell before.
    done = done || w_.resume().bellDone;
    w_.setKPortBellDone(done);
    if (done) return;
    if (installed_) step([&] { w_.pulse(a_.pvPrinter); });
    w_.setKPortBellDone(true);
}

// The header and the item rows, read before any number is drawn: a round
// that cannot be read fails, so its caller keeps it for a reprint.
bool LabelJob::readRound() {
    std::optional<render::OrderRoundReader> reader;
    std::optional<render::OrderHeader> header;
    const bool read = step([&] {
        reader.emplace(requireCN(), gSQLLen);
        header = reader->header(a_.pvOrderPID);
    });
    if (!read || !header) {
        // A lost connection is an outage, not a missing order.
        if (!connectionLost()) WriteLog(QStringLiteral("無法讀取點單主檔:") + a_.pvOrderPID);
        return false;
    }
    custTotal_ = text::toNumber(header->CustTotal);
    if (!step([&] { items_ = reader->query(render::itemRowsQuery({a_.pvOrderPID, a_.pvOrderTime, a_.pvKPort})); }))
        return false;
    if (!step([&] { w_.setKPortRNos(render::readRNos(items_)); })) return false;
    if (!step([&] { totalQty_ = labelTotal(items_); })) return false;
    if (items_.recordCount() == 0) return true;
    bool named = true;
    step([&] {
        items_.moveFirst();
        const QString dept = items_.field(QStringLiteral("RefKPType")).text();
        named = getCodeDscp(QStringLiteral("KPTYPE"), dept, deptName_);
        if (!named) deptName_ = dept;
    });
    // A name lost with the database is an outage, not a department without
    // one: the job stops before its labels and the round waits.
    return named || !connectionLost();
}

// The ticket's number when the caller printed one ("9999" after a failed
// ticket), else the round's stored mark, else a new number of the port's
// run series.
bool LabelJob::numberRun() {
    QString stored;
    step([&] { stored = render::storedMark(items_); });
    // A round no ticket mark marks yet continues where it stopped: an item
    // whose label number is stored is on paper.
    continuing_ = w_.resume().continues && stored.isEmpty();
    const QString mark = !a_.pvKPMark.isEmpty() ? a_.pvKPMark : stored;
    if (!mark.isEmpty()) {
        w_.setKPortSlipNo(text::toWhole(text::toNumber(mark)).value_or(0));
        return true;
    }
    const std::optional<qint64> no = render::drawPortNumber(a_.pvKPort, gOPDateYMD, a_.pvKPort);
    if (!no) return false;
    w_.setKPortSlipNo(*no);
    return true;
}

bool LabelJob::printerUsable() {
    if (a_.pvPrinter.isEmpty()) {
        WriteLog(QStringLiteral("標籤印表機設錯, 無法列印:") + a_.pvPrinter);
        return false;
    }
    // The bell's questions (installed? the pulse) were the job's last to the
    // print server: one it did not answer stops the job before its labels.
    if (render::printServerAway()) return false;
    if (!installed_) {
        WriteLog(QStringLiteral("標籤印表機未安裝, 無法列印:") + a_.pvPrinter);
        return false;
    }
    return true;
}

// A port type without a label design would print blank labels: the job
// prints nothing and fails, so the round is reprinted once the port is set
// right.
bool LabelJob::hasDesign() const {
    if (drawer_.draws(a_.pvKPortType)) return true;
    WriteErrLog(kProc, ErrorValue{err::InvalidCall,
                                  QStringLiteral("No label design for printer type \"%1\"").arg(a_.pvKPortType)});
    return false;
}

bool LabelJob::startDocument() {
    printdoc::PrintControl& vsp = w_.vsp();
    step([&] { vsp.setDevice(a_.pvPrinter); });
    step([&] { vsp.setPreview(false); });
    step([&] { vsp.setDocName(u'.' + deptName_ + QStringLiteral("標籤: ")); });
    step([&] {
        vsp.setMarginBottom(0);
        vsp.setMarginTop(0);
        vsp.setMarginLeft(0);
        vsp.setMarginRight(0);
        vsp.setFontName(QStringLiteral("細明體"));
        vsp.setFontBold(false);
    });
    // When selecting the printer failed, the control still holds the
    // previous job's printer: these labels must not print there.
    return step([&] {
        if (vsp.Device() != a_.pvPrinter)
            throw Error(err::PrinterError, QStringLiteral("Printer \"%1\" could not be selected").arg(a_.pvPrinter));
        vsp.StartDoc();
    });
}

// Every row the walk stands on is an item, whatever its type; the add-on
// rows it lists go onto its labels and are stepped over. An add-on row it
// stands on is one no row listed (its dish went in an earlier round, it
// stands behind a rule row, or the add-on before it lists no such row): it
// gets its label, and the designs print it as its dish would list it, as a
// negative add-on or as a return. A row that cannot be reached ends the
// walk.
void LabelJob::walk() {
    if (!step([&] { items_.moveFirst(); })) return;
    while (!items_.eof()) {
        render::StripRow row;
        if (!step([&] { row = render::readStripRow(items_); })) return;
        int skip = 0;
        QString ksMark;
        step([&] { ksMark = items_.field(QStringLiteral("KSMark")).text(); });
        if (continuing_ && !ksMark.isEmpty()) {
            // On paper with the add-on rows its labels listed.
            step([&] { skip = listedAfter(items_); });
        } else if (!render::isRuleRow(row.ItemName)) {
            const std::optional<QString> number = itemNumber();
            if (!number) return;
            const QString& sno = *number;
            const std::optional<int> units = unitLabels(row);
            for (int unit = units ? 1 : 0; unit <= units.value_or(0) && !abandoned_; ++unit) {
                AddOns addOns;
                std::optional<render::UnitShare> share;
                if (unit > 0) share = render::UnitShare{*units, unit};
                step([&] { addOns = addOnsAfter(items_, share); });
                skip = addOns.count;
                label(sno, unit, addOns);
            }
            if (abandoned_) return;
        }
        const bool moved = step([&] {
            items_.moveNext();
            for (int i = 0; i < skip && !items_.eof(); ++i) items_.moveNext();
        });
        if (!moved) return;
    }
}

// One label per unit for an item ordered more than once, except "PT"
// items; a row beyond the most units a row prints gets one label and an
// error record (its label may not show the quantity).
std::optional<int> LabelJob::unitLabels(const render::StripRow& row) const {
    if (!(row.Qty > 1) || row.ItemType == QStringLiteral("PT")) return std::nullopt;
    const std::optional<int> units = render::unitCount(row.Qty);
    if (!units)
        WriteErrLog(kProc, ErrorValue{err::Overflow, render::beyondUnitsText(a_.pvOrderPID, row.ItemName, row.Qty,
                                                                              QStringLiteral("labelled once"))});
    return units;
}

void LabelJob::label(const QString& printSNo, int splitCount, const AddOns& addOns) {
    if (printed_ > 0) step([&] { w_.vsp().NewPage(); });
    ++printed_;
    const LabelCall call{printSNo, splitCount, custTotal_, a_.pvKPort, totalQty_, printed_, a_.pvKPortType};
    std::vector<qint64> listed;
    step([&] { listed = drawer_.draw({items_, call, addOns.text, addOns.amount}); });
    // The add-on rows wholly on the paper carry the item's new number; a
    // reprint keeps their marks. A row is marked only when it is on every
    // label that lists it: one cut short on any of them stays unmarked.
    if (printSNo.startsWith(u'補') || marks_.empty() || marks_.back().number != printSNo) return;
    Mark& m = marks_.back();
    const auto has = [](const std::vector<qint64>& v, qint64 rno) { return std::find(v.begin(), v.end(), rno) != v.end(); };
    for (const qint64 rno : addOns.rnos)
        if (!has(listed, rno) && !has(m.cut, rno)) m.cut.push_back(rno);
    for (const qint64 rno : listed)
        if (!has(m.rnos, rno)) m.rnos.push_back(rno);
    std::erase_if(m.rnos, [&](qint64 rno) { return has(m.cut, rno); });
}

// A new number from the port's label series, stored in the item's KSMark
// with the labels; an item labelled before prints "補" and its stored
// number and is logged as a reprint. A number that cannot be drawn prints
// and stores "0000"; when the database went away the job stops (nullopt).
std::optional<QString> LabelJob::itemNumber() {
    QString ksMark;
    std::optional<qint64> rno;
    QString rnoText, pid, name;
    step([&] {
        ksMark = items_.field(QStringLiteral("KSMark")).text();
        const render::StripRow r = render::readStripRow(items_);
        rno = r.RNo;
        rnoText = r.RNoText;
        pid = r.OrderPID;
        name = r.ItemName;
    });
    if (!ksMark.isEmpty()) {
        step([&] {
            WriteAPLog(QStringLiteral("Galdrum"), QStringLiteral("補印菜條"), pid + u':' + name + u'(' + rnoText + u')');
        });
        return QStringLiteral("補") + ksMark;
    }
    const std::optional<qint64> no = render::drawPaperNumber(u'S' + a_.pvKPort.mid(1), gOPDateYMD);
    if (!no) {
        abandoned_ = true;
        return std::nullopt;
    }
    const QString mark = render::paperMark(*no);
    Mark m{mark, {}, {}};
    if (rno) m.rnos.push_back(*rno);
    else WriteErrLog(kProc, ErrorValue{err::TypeMismatch,
                                       QStringLiteral("Item row with RNo \"%1\" labelled without a mark").arg(rnoText)});
    marks_.push_back(std::move(m));
    return mark;
}

// A job that drew no label (separator rows only) leaves no blank label; a
// job that stopped submits none.
bool LabelJob::endDocument() {
    printdoc::PrintControl& vsp = w_.vsp();
    if (abandoned_) {
        step([&] { vsp.KillDoc(); });
        return false;
    }
    if (printed_ == 0) {
        step([&] { vsp.KillDoc(); });
        return true;
    }
    if (!step([&] { vsp.EndDoc(); })) {
        step([&] { vsp.KillDoc(); });
        // Cut by the print server's outage: the numbers wait for what the
        // server says of the document.
        if (render::printServerAway())
            for (const Mark& m : marks_) w_.keepCut({m.number, m.rnos, {}});
        return false;
    }
    writeMarks();
    return true;
}

// A mark the database refuses is recorded; the labels are on paper and the
// round is marked by its caller all the same. One it did not take because it
// went away is kept for after the reconnect.
void LabelJob::writeMarks() {
    for (const Mark& m : marks_) {
        const render::UnstoredNumber n{m.number, m.rnos, {}};
        const std::optional<render::BoundQuery> q = render::numberUpdate({a_.pvOrderPID, a_.pvOrderTime, a_.pvKPort}, n);
        if (!q) continue;
        const bool stored = step([&] { requireCN().execute(q->sql, q->params); });
        if (!stored && connectionLost()) w_.keepUnstored(n);
    }
}

}  // namespace kp::labels
