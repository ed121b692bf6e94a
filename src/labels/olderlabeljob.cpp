/*
 * Runs a label job that goes through a round's items without drawing any. printOlderLabelJob
 * checks the printer, reads the order header and the rows, begins a document, lets walkRound step
 * over the items and then discards the document. Most steps run inside render::printStep, and the
 * job chooses at each one whether a failure ends it. The walk depends on collectAddOns moving the
 * shared recordset past an item's add-ons.
 */
#include "labels/olderlabeljob.h"

#include "foundation/dbconnect.h"
#include "foundation/globals.h"
#include "foundation/params.h"
#include "foundation/textlog.h"
#include "labels/labelrenderer.h"
#include "platform/os/clock.h"
#include "platform/os/program.h"
#include "platform/settings/registry.h"
#include "platform/text/numbers.h"
#include "render/printserver.h"
#include "render/printstep.h"
#include "render/strips/addonfolding.h"
#include "render/ticket/orderround.h"

#include <optional>

namespace kp::labels {
namespace {

const QString kProc = QStringLiteral("PrintP35");
// Handed to the add-on collector for every item: the job prints no label,
// so no add-on row may carry a label number.
const QString kNotLabelled = QStringLiteral("補印");

render::BoundQuery roundRowsQuery(const render::RoundKeys& keys) {
    if (CustApp == QStringLiteral("綠舟"))
        return render::itemRowsQuery(keys, QStringLiteral("PriceCap, ItemCode, Remark"));
    return render::itemRowsQuery(keys);
}

bool printerUsable(LabelRenderer& w, const QString& printer) {
    // The empty name is caught first, so the installed check gets a real name.
    if (printer.isEmpty()) {
        gMsg = QStringLiteral("標籤印表機設定錯誤, 無法列印:") + printer;
        WriteLog(gMsg);
        return false;
    }
    if (!w.IsPrinterInstalled(printer)) {
        // With the print server away, a printer that is not found proves nothing about its
        // installation, so the job fails without the "not installed" message.
        if (render::printServerAway()) return false;
        gMsg = QStringLiteral("標籤印表機尚未安裝, 無法列印:") + printer;
        WriteLog(gMsg);
        return false;
    }
    return true;
}

// Every row of the round, each with its add-ons; the walk ends at the last
// row or at the first row it cannot move to.
void walkRound(db::Recordset& rows) {
    try {
        const int n = rows.recordCount();
        // The row count is only an upper bound, since one pass takes an item with its add-ons.
        // Five rows made of a dish, two add-ons, a dish and an add-on need two passes, then eof
        // ends the loop.
        for (int i = 0; i < n && !rows.eof(); ++i) {
            // The returned text is dropped; the call matters for moving `rows` to the item's last
            // add-on, so that moveNext lands on the next item.
            collectAddOns(rows, kNotLabelled);
            rows.moveNext();
        }
    } catch (...) {
        WriteErrLog(kProc);
    }
}

}  // namespace

bool printOlderLabelJob(LabelRenderer& w, const QString& pvOrderPID, const QString& pvOrderTime, const QString& pvKPort,
                        const QString& pvPrinter) {
    printdoc::PrintControl& vsp = w.vsp();
    // The result is ignored here and in the next two steps: a failure is recorded and the job goes
    // on.
    render::printStep(kProc, [&] { vsp.setPreview(false); });
    if (!printerUsable(w, pvPrinter)) return false;
    render::printStep(kProc, [&] { vsp.setDevice(pvPrinter); });
    os::clock().doEvents();
    render::printStep(kProc, [&] {
        w.setKPortBellDone(settings::GetSetting(QStringLiteral("DO3"), QStringLiteral("KP"), QStringLiteral("chkNoBell")) ==
                           QStringLiteral("Y"));
    });

    // Both are declared outside the step because the reader is used again for the rows. A step
    // that fails before the header is read leaves it empty and ends in the same branch as a
    // missing order.
    std::optional<render::OrderRoundReader> reader;
    std::optional<render::OrderHeader> header;
    render::printStep(kProc, [&] {
        reader.emplace(requireCN(), gSQLLen);
        header = reader->header(pvOrderPID);
    });
    if (!header) {
        gMsg = QStringLiteral("無法讀取點單主檔:") + pvOrderPID;
        WriteAPLog(os::programName(), kProc, gMsg);
        return false;
    }
    w.setKPortOrderNote(header->Remark);

    db::Recordset rows;
    if (!render::printStep(kProc, [&] { rows = reader->query(roundRowsQuery({pvOrderPID, pvOrderTime, pvKPort})); }))
        return false;
    // Leaves before StartDoc, so an empty round begins no document and counts as done.
    if (rows.recordCount() == 0) return true;

    // Name, margins and start form one step: if one of them fails, the rest is skipped and the job
    // returns false before the walk.
    const bool begun = render::printStep(kProc, [&] {
        vsp.setDocName(QStringLiteral(".出菜單號: ") + text::zeroPad(static_cast<double>(w.KPortSlipNo()), 4) +
                       QStringLiteral(" ->") + pvOrderPID);
        vsp.setMarginBottom(0);
        vsp.setMarginTop(0);
        vsp.setMarginLeft(0);
        vsp.setMarginRight(0);
        vsp.StartDoc();
    });
    if (!begun) return false;
    walkRound(rows);
    // Reached even when the walk broke off, because walkRound catches its own errors; the job then
    // still returns true.
    vsp.KillDoc();
    return true;
}

QString collectAddOns(db::Recordset& pRST, const QString& pvPrintSNo) {
    const QString mark = pvPrintSNo.startsWith(u'補') ? QString() : pvPrintSNo;
    return render::foldAddOns(pRST, {}, {gCN.get(), mark}, QStringLiteral("GetA1items")).text;
}

}  // namespace kp::labels
