#include "foundation/cashdrawer.h"

#include "foundation/textlog.h"
#include "platform/core/notifier.h"
#include "platform/os/program.h"
#include "platform/os/stopsignals.h"
#include "platform/printdoc/escposcommands.h"
#include "platform/spool/processspooler.h"
#include "platform/spool/spooler.h"

namespace kp {
namespace {
const QString kProcName = QStringLiteral("fdDO3_OPENCASHDRAWER_WINDRV");
}

void OPENCASHDRAWER_WINDRV(const QString& pvPrinter) { OPENCASHDRAWER_WINDRV(pvPrinter, spool::spooler()); }

void OPENCASHDRAWER_WINDRV(const QString& pvPrinter, spool::Spooler& spooler) {
    try {
        if (!spooler.isInstalled(pvPrinter)) {
            // A print server that does not answer lists no printer: that is
            // an outage, and no box may hold the service over it.
            if (!spooler.serverLost())
                MsgBox(QStringLiteral("Open Printer Error:") + pvPrinter, mb::OKOnly, os::programTitle());
            return;
        }
        try {
            // The pulse is a job of its own, past the print control: it takes
            // a stop request's time as every document does.
            os::stopRequested();
            spooler.submitRaw(pvPrinter, QStringLiteral("BEEP"), printdoc::escpos::drawerPulse());
        } catch (...) {
            // The pulse's result is not the caller's business, but a pulse
            // that never left is not lost without a trace.
            WriteErrLog(kProcName);
        }
    } catch (...) {
        ShowErrMsg(kProcName);
    }
}

}  // namespace kp
