#pragma once
// What the dispatcher and the reprint button use of the kitchen-ticket
// ticket renderer: the ticket call, the number of its last job, the rows it
// read, the ticket layout and the installed-printer check. The
// service depends on this interface only, never on the renderer itself.

#include "render/roundresume.h"
#include "render/rowsread.h"

#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace kp::render {

class KPortRenderer {
public:
    virtual ~KPortRenderer() = default;

    // Prints one order round (the open rows of one order, order time and
    // kitchen port) on `pvPrinter`: the ticket when `pvPrintList` is "Y", the
    // item strips when `pvPrintItem` is "Y". False when the printer name is
    // empty or not installed, the order header is missing, or the ticket
    // could not be printed; True when done or when there was nothing to print.
    virtual bool PrintKPort(const QString& pvOrderPID, const QString& pvOrderTime, const QString& pvKPort,
                            const QString& pvPrinter, const QString& pvPrintList, const QString& pvPrintItem,
                            bool pvPreview, const std::optional<QString>& pvNoSort = std::nullopt) = 0;

    // True when a printer of exactly this name (case-sensitive) is installed.
    virtual bool IsPrinterInstalled(const QString& pvPrinter) = 0;

    // The ticket layout: "ORDER", "KPAlertQty" or anything else. Reading or
    // writing it loads the renderer first, so a value set after the load holds.
    virtual QString KPortFORM() = 0;
    virtual void setKPortFORM(const QString& form) = 0;

    // The number of the last ticket job, read right after each call.
    virtual qint64 KPortSlipNo() const = 0;
    virtual void setKPortSlipNo(qint64 no) = 0;

    // The rows the last job's item query returned (printed or deliberately
    // not printed): the caller marks exactly these.
    virtual const RowsRead& KPortRNos() const = 0;
    virtual void setKPortRNos(RowsRead rows) = 0;
    // The highest RNo among them; 0 when the job ended before that query.
    qint64 KPortMaxRNo() const { return KPortRNos().maxRNo(); }

    // How the next call continues its round; the service sets it before each
    // call of its own, the call after it sets it back.
    virtual void setKPortResume(const RoundResume&) {}
    // True when the last call's ticket reached the spooler (also when the
    // call failed after it, or when it was on paper before the call).
    virtual bool KPortTicketOnPaper() const { return false; }
    // The rows whose ESC/POS strip reached the spooler in the last call or
    // was on paper before it.
    virtual std::vector<qint64> KPortEscStripsOnPaper() const { return {}; }
    // The row of the ESC/POS strip the print server's outage cut in the last
    // call, if any: on paper only if the server says it holds it.
    virtual std::optional<qint64> KPortEscStripCut() const { return std::nullopt; }
    // The strip numbers on paper that the database did not take; handed over
    // once.
    virtual std::vector<UnstoredNumber> takeUnstoredNumbers() { return {}; }
    // The strip numbers of the piece the print server's outage cut in the
    // last call: its rows take them only if the server says it holds the
    // piece. Handed over once.
    virtual std::vector<UnstoredNumber> takeCutNumbers() { return {}; }
};

}  // namespace kp::render
