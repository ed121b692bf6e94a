#pragma once
// Back ends turn a finished document into what a printer takes. The control
// picks one by the printer's queue and profile and hands the result to the
// spooler: a PDF as a document job, printer bytes as a raw job.

#include "platform/printdoc/document.h"
#include "platform/spool/spooltypes.h"

#include <QByteArray>
#include <map>
#include <memory>

namespace kp::printdoc {

enum class OutputKind {
    Pdf,     // a PDF document, for queues with a driver (and folder printers)
    EscPos,  // ESC/POS printer bytes, for receipt and label printers on raw queues
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual QByteArray render(const Document& doc) const = 0;
};

using BackendSet = std::map<OutputKind, std::shared_ptr<const Backend>>;

// A queue without a driver takes printer bytes when its profile is a
// receipt or label printer's; everything else gets the PDF.
OutputKind outputFor(const spool::PrinterInfo& printer, const PrinterProfile& profile);

// The back ends every control starts with.
BackendSet defaultBackends();

}  // namespace kp::printdoc
