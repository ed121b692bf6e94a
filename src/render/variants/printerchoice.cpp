/*
 * Refuses a print job unless its printer is named, installed and truly selected, stopping at the
 * first check that fails.
 */
#include "render/variants/printerchoice.h"

#include "foundation/textlog.h"
#include "platform/core/error.h"
#include "render/ticketrenderer.h"
#include "render/printserver.h"
#include "render/printstep.h"

namespace kp::render {

bool selectVariantPrinter(TicketRenderer& renderer, const QString& printer, const QString& procName) {
    if (printer.isEmpty()) {
        WriteLog(QStringLiteral("廚房印表機設定錯誤(pvPrinter), 無法列印:") + printer);
        return false;
    }
    if (!renderer.IsPrinterInstalled(printer)) {
        if (!printServerAway()) WriteLog(QStringLiteral("廚房印表機尚未安裝(pvPrinter), 無法列印:") + printer);
        return false;
    }
    printdoc::PrintControl& vsp = renderer.vsp();
    return printStep(procName, [&] {
        vsp.setDevice(printer);
        // The device is read back because setting it may not take effect; the error ends the step,
        // and the false from printStep becomes the result.
        if (vsp.Device() != printer)
            throw Error(err::PrinterError, QStringLiteral("Printer \"%1\" could not be selected").arg(printer));
    });
}

}  // namespace kp::render
