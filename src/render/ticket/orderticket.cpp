#include "render/ticket/orderticket.h"

#include "foundation/dbconnect.h"
#include "foundation/globals.h"
#include "foundation/numberseries.h"
#include "foundation/params.h"
#include "foundation/textlog.h"
#include "platform/core/error.h"
#include "platform/os/clock.h"
#include "platform/settings/registry.h"
#include "platform/text/numbers.h"
#include "render/frmtmslip.h"
#include "render/printconventions.h"
#include "render/printstep.h"
#include "render/ticket/orderround.h"
#include "render/ticket/portslipseries.h"
#include "render/ticket/stripdriving.h"
#include "render/ticket/takeout.h"
#include "render/ticket/tickettitle.h"

#include <cmath>

namespace kp::render {
namespace {

const QString kProc = QStringLiteral("PrintKPort");
const QString kY = QStringLiteral("Y");

}  // namespace

OrderTicket::OrderTicket(frmTMSlip& window, PrintKPortArgs args)
    : w_(window), vsp_(window.vsp()), s_(window.settings()), job_(window.job()), a_(std::move(args)) {}

bool OrderTicket::print() {
    const Outcome o = setUp();
    if (o != Outcome::Print) return o == Outcome::Done;

    if (a_.pvPrintList == kY) {
        if (!startDocument()) return false;
        heading();
        if (!rows()) return false;
        if (!footer()) return false;
    }
    return StripDriving(w_, a_).run();
}

OrderTicket::Outcome OrderTicket::setUp() {
    job_.KPortOrderNote.clear();
    printStep(kProc, [&] { vsp_.setPreview(a_.pvPreview); });
    if (a_.pvPrinter.isEmpty()) {
        WriteLog(QStringLiteral("廚房印表機設定錯誤(pvPrinter), 無法列印:") + a_.pvPrinter);
        return Outcome::Refused;
    }
    if (!w_.IsPrinterInstalled(a_.pvPrinter)) {
        WriteLog(QStringLiteral("廚房印表機尚未安裝(pvPrinter), 無法列印:") + a_.pvPrinter);
        return Outcome::Refused;
    }
    if (s_.KPPrintESC == kY) {
        const bool ok = w_.ESCKPort(a_.pvOrderPID, a_.pvOrderTime, a_.pvKPort, a_.pvPrinter, a_.pvPrintList,
                                    a_.pvPrintItem, false);
        return ok ? Outcome::Done : Outcome::Refused;
    }
    printStep(kProc, [&] {
        vsp_.setDevice(a_.pvPrinter);
        os::clock().doEvents();
    });
    printStep(kProc, [&] {
        job_.KPortBellDone = settings::GetSetting(QStringLiteral("DO3"), QStringLiteral("KP"),
                                                  QStringLiteral("chkNoBell")) == kY ||
                             a_.pvPrinter == QStringLiteral("CPrinter");
    });
    return readRound();
}

OrderTicket::Outcome OrderTicket::readRound() {
    std::optional<OrderRoundReader> round;
    std::optional<OrderHeader> header;
    printStep(kProc, [&] {
        round.emplace(requireCN(), gSQLLen);
        header = round->header(a_.pvOrderPID);
    });
    if (!header) {
        WriteLog(QStringLiteral("無法讀取點單主檔:") + a_.pvOrderPID);
        return Outcome::Refused;
    }
    OrderRoundReader& reader = *round;
    job_.header = *header;
    job_.KPortOrderNote = header->Remark;
    if (job_.KPortOrderNote.left(3) == QStringLiteral("桌數:")) {
        printStep(kProc, [&] {
            for (const QString& t : reader.partnerTables(header->TblName)) job_.KPortOrderNote += u'/' + t;
        });
    }
    job_.takeOut = isTakeOutOrder(*header, a_.pvOrderPID);
    if (s_.KPNoTakeOut == kY && job_.takeOut) {
        w_.setKPortSlipNo(0);
        return Outcome::Done;
    }
    printStep(kProc, [&] { job_.areaRemark = reader.areaRemark(header->AreaNo); });
    return readItems(reader);
}

OrderTicket::Outcome OrderTicket::readItems(OrderRoundReader& reader) {
    // A round that cannot be read is not an empty round: it fails, so the
    // caller marks it for a reprint instead of losing it.
    if (!printStep(kProc, [&] { job_.items = reader.query(itemRowsQuery({a_.pvOrderPID, a_.pvOrderTime, a_.pvKPort})); }))
        return Outcome::Refused;
    printStep(kProc, [&] { w_.setKPortRNos(readRNos(job_.items)); });
    if (job_.items.recordCount() == 0) {
        w_.setKPortSlipNo(0);
        return Outcome::Done;
    }
    printStep(kProc, [&] {
        job_.orderUser = job_.items.field(QStringLiteral("OrderUserID")).text();
        job_.deptCode = job_.items.field(QStringLiteral("RefKPType")).text();
    });
    printStep(kProc, [&] { job_.storedMark = storedMark(job_.items); });
    printStep(kProc, [&] {
        if (!getCodeDscp(QStringLiteral("KPTYPE"), job_.deptCode, job_.deptName, &job_.deptRemark))
            job_.deptName = job_.deptCode;
    });
    // The row count; the ticket's rows count afresh, a job without ticket keeps it.
    job_.KPortItemCount = job_.items.recordCount();

    numberAndTitle();
    return Outcome::Print;
}

void OrderTicket::numberAndTitle() {
    printStep(kProc, [&] {
        if (job_.storedMark.isEmpty()) {
            const NumberSeries series = PortSlipSeries(a_.pvKPort, gOPDateYMD);
            qint64 no = 0;
            if (getXXNo(series.NoCode, series.NoBy, no, &gTemp)) {
                w_.setKPortSlipNo(no);
            } else {
                WriteLog(QStringLiteral("編號程序錯誤-KPort:") + a_.pvKPort + QStringLiteral("/NoBy:") + gOPDateYMD);
                w_.setKPortSlipNo(0);
            }
            job_.KPortTitle =
                firstPrintTitle(job_.deptName, w_.KPortSlipNo(), job_.header.FileDate, job_.header.UpdDate, HideTimeMark);
        } else {
            w_.setKPortSlipNo(std::llround(text::toNumber(job_.storedMark)));
            job_.KPortTitle = reprintTitle(job_.deptName, job_.deptCode, job_.storedMark, HideTimeMark);
        }
    });
}

bool OrderTicket::startDocument() {
    return printStep(kProc, [&] {
        // When selecting the printer failed, the control still holds the
        // previous job's printer: this round must not print there.
        if (vsp_.Device() != a_.pvPrinter)
            throw Error(err::PrinterError, QStringLiteral("Printer \"%1\" could not be selected").arg(a_.pvPrinter));
        vsp_.setDocName(ticketDocName(a_.pvPrinter, job_.deptName, job_.header.OrderPID, w_.KPortSlipNo()));
        vsp_.StartDoc();
    });
}

}  // namespace kp::render
