/*
 * Picks the output kind for a printer and builds the table holding one shared renderer for each
 * kind.
 */
#include "platform/printdoc/backend.h"

#include "platform/printdoc/escposbackend.h"
#include "platform/printdoc/pdfbackend.h"

namespace kp::printdoc {

OutputKind outputFor(const spool::PrinterInfo& printer, const PrinterProfile& profile) {
    // Both conditions must hold: a raw queue with a Paper profile still gets PDF.
    return printer.rawQueue && profile.kind != PageKind::Paper ? OutputKind::EscPos : OutputKind::Pdf;
}

BackendSet defaultBackends() {
    BackendSet set;
    set[OutputKind::Pdf] = std::make_shared<PdfBackend>();
    set[OutputKind::EscPos] = std::make_shared<EscPosBackend>();
    return set;
}

}  // namespace kp::printdoc
