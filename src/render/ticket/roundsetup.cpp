/*
 * Takes one order round from its keys to an open print document, leaving what it learns in the
 * renderer's job. A caller runs checkPrinter, then readRound, and startDocument only after
 * Outcome::Print, because the document's name is built from the header, department and slip number
 * stored on the way. readRound hands over to readItems and that to numberAndTitle, so a refusal
 * deep down comes back as the round's outcome. Many steps run inside printStep, which yields false
 * when they throw; where that result is ignored, the round goes on without the piece.
 */
#include "render/ticket/roundsetup.h"

#include "foundation/dbconnect.h"
#include "foundation/globals.h"
#include "foundation/params.h"
#include "foundation/textlog.h"
#include "platform/core/error.h"
#include "platform/os/clock.h"
#include "platform/settings/registry.h"
#include "platform/text/numbers.h"
#include "platform/text/rawsafe.h"
#include "render/ticketrenderer.h"
#include "render/papernumber.h"
#include "render/printserver.h"
#include "render/printstep.h"
#include "render/ticket/orderround.h"
#include "render/ticket/takeout.h"

namespace kp::render {
namespace {

const QString kY = QStringLiteral("Y");

}  // namespace

RoundSetUp::RoundSetUp(TicketRenderer& renderer, RoundSetUpForm form, RoundKeys keys, QString printer, bool preview)
    : w_(renderer), form_(std::move(form)), keys_(std::move(keys)), printer_(std::move(printer)), preview_(preview) {}

bool RoundSetUp::checkPrinter() {
    // Cleared before any refusal, so a refused round leaves no earlier order's note in the job.
    w_.job().KPortOrderNote.clear();
    printStep(form_.procName, [&] { w_.vsp().setPreview(preview_); });
    if (printer_.isEmpty()) {
        WriteLog(QStringLiteral("廚房印表機設定錯誤(pvPrinter), 無法列印:") + printer_);
        return false;
    }
    if (!w_.IsPrinterInstalled(printer_)) {
        if (!printServerAway()) WriteLog(QStringLiteral("廚房印表機尚未安裝(pvPrinter), 無法列印:") + printer_);
        return false;
    }
    return true;
}

RoundSetUp::Outcome RoundSetUp::readRound() {
    TicketJob& job = w_.job();
    printStep(form_.procName, [&] {
        // A failed selection does not end the round here; startDocument finds it by comparing the
        // control's device with the printer's name.
        w_.vsp().setDevice(printer_);
        os::clock().doEvents();
    });
    printStep(form_.procName, [&] {
        job.KPortBellDone =
            settings::GetSetting(QStringLiteral("DO3"), QStringLiteral("KP"), QStringLiteral("chkNoBell")) == kY ||
            printer_ == QStringLiteral("CPrinter");
    });
    // Both stay empty when connecting throws, and the header test below covers the two: a header
    // can only come from a reader that exists.
    std::optional<OrderRoundReader> round;
    std::optional<OrderHeader> header;
    printStep(form_.procName, [&] {
        round.emplace(requireCN(), gSQLLen);
        header = round->header(keys_.orderPID);
    });
    if (!header) {
        // A lost connection is an outage, not a missing order.
        if (!connectionLost()) WriteLog(QStringLiteral("無法讀取點單主檔:") + keys_.orderPID);
        return Outcome::Refused;
    }
    job.header = *header;
    job.KPortOrderNote = header->Remark;
    // With partner tables A2 and A3, a note of "桌數:A1" becomes "桌數:A1/A2/A3"; a note with another
    // beginning stays as written.
    if (job.KPortOrderNote.left(3) == QStringLiteral("桌數:")) {
        printStep(form_.procName, [&] {
            for (const QString& t : round->partnerTables(header->TblName)) job.KPortOrderNote += u'/' + t;
        });
    }
    job.takeOut = isTakeOutOrder(*header, keys_.orderPID);
    // Leaves before the rows are read, so a skipped take-out order draws no number.
    if (w_.settings().KPNoTakeOut == kY && job.takeOut) {
        w_.setKPortSlipNo(0);
        return Outcome::Done;
    }
    printStep(form_.procName, [&] { job.areaRemark = round->areaRemark(header->AreaNo); });
    return readItems(*round);
}

RoundSetUp::Outcome RoundSetUp::readItems(OrderRoundReader& reader) {
    TicketJob& job = w_.job();
    // A round that cannot be read is not an empty round: it fails, so the
    // caller marks it for a reprint instead of losing it.
    if (!printStep(form_.procName, [&] { job.items = reader.query(itemRowsQuery(keys_)); })) return Outcome::Refused;
    // Kept before any re-sorting: StripDriving::listRows needs these row numbers to read the round
    // again in list order after a sorted ticket.
    printStep(form_.procName, [&] { w_.setKPortRNos(readRNos(job.items)); });
    if (job.items.recordCount() == 0) {
        w_.setKPortSlipNo(0);
        return Outcome::Done;
    }
    // One row speaks for the whole round here, which is why an empty round has to leave first.
    printStep(form_.procName, [&] {
        job.orderUser = text::rawSafe(job.items.field(QStringLiteral("OrderUserID")).text());
        job.deptCode = job.items.field(QStringLiteral("RefKPType")).text();
    });
    printStep(form_.procName, [&] { job.storedMark = storedMark(job.items); });
    bool named = true;
    printStep(form_.procName, [&] {
        named = getCodeDscp(QStringLiteral("KPTYPE"), job.deptCode, job.deptName, &job.deptRemark);
        if (!named) job.deptName = job.deptCode;
        job.deptName = text::rawSafe(job.deptName);  // shown in the title
    });
    // A name the database could not give because it went away is an outage,
    // not a department without a name: the round waits instead of printing
    // under the code.
    if (!named && connectionLost()) return Outcome::Refused;
    if (!numberAndTitle()) return Outcome::Refused;
    return Outcome::Print;
}

// Settles the number from the first source that has one: the stored mark, the copied ticket's
// mark, the number already on paper, and last a fresh draw. With 12 on paper and no mark, `no` is
// 12, nothing is drawn and the title is a first print's; with a mark, the title is a reprint's and
// the slip number comes from the mark.
bool RoundSetUp::numberAndTitle() {
    TicketJob& job = w_.job();
    const RoundResume& resume = w_.resume();
    // A second copy prints under the first one's number, as a copy.
    if (job.storedMark.isEmpty()) job.storedMark = resume.copyOf;
    const bool onPaper = resume.ticketOnPaper.has_value();
    qint64 no = resume.ticketOnPaper.value_or(0);
    if (job.storedMark.isEmpty() && !onPaper) {
        // The form's function picks the series; it is null by default, so a form must set it
        // before a number is drawn.
        const NumberSeries series = form_.series(keys_.kPort, gOPDateYMD);
        const std::optional<qint64> drawn = drawPortNumber(series.NoCode, series.NoBy, keys_.kPort);
        if (!drawn) return false;
        no = *drawn;
    }
    printStep(form_.procName, [&] {
        if (!job.storedMark.isEmpty()) {
            job.KPortTitle = reprintTitle(job.deptName, job.deptCode, job.storedMark, HideTimeMark, form_.words);
            w_.setKPortSlipNo(text::wholeNumber(text::toNumber(job.storedMark)));
            return;
        }
        w_.setKPortSlipNo(no);
        job.KPortTitle =
            firstPrintTitle(job.deptName, no, job.header.FileDate, job.header.UpdDate, HideTimeMark, form_.words);
    });
    return true;
}

bool RoundSetUp::startDocument() {
    printdoc::PrintControl& vsp = w_.vsp();
    return printStep(form_.procName, [&] {
        // When selecting the printer failed, the control still holds the
        // previous job's printer: this round must not print there.
        if (vsp.Device() != printer_)
            throw Error(err::PrinterError, QStringLiteral("Printer \"%1\" could not be selected").arg(printer_));
        vsp.setDocName(ticketDocName(printer_, w_.job().deptName, w_.job().header.OrderPID, w_.KPortSlipNo()));
        vsp.StartDoc();
    });
}

std::optional<std::vector<ItemRow>> sortedRows(db::Recordset& items, const std::optional<BoundQuery>& sortQuery,
                                               const QString& procName, std::optional<std::vector<ItemRow>>* listOrder) {
    std::optional<std::vector<ItemRow>> rows;
    printStep(procName, [&] {
        if (sortQuery) {
            // Taken before the close, because the new query replaces what `items` holds. Without a
            // sort query `listOrder` is left untouched.
            if (listOrder) *listOrder = readItemRows(items);
            items.close();
            items = requireCN().query(sortQuery->sql, sortQuery->params);
        }
        rows = readItemRows(items);
    });
    return rows;
}

}  // namespace kp::render
