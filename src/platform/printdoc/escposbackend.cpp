/*
 * Builds the output in document order: the start bytes once, then each page rasterised and encoded
 * before the next is drawn.
 */
#include "platform/printdoc/escposbackend.h"

#include "platform/printdoc/dotplane.h"
#include "platform/printdoc/escposwriter.h"

namespace kp::printdoc {

QByteArray EscPosBackend::render(const Document& doc) const {
    const EscPosWriter writer(doc.profile);
    QByteArray out = writer.start();
    for (const Page& page : doc.pages) out += writer.page(rasterisePage(page, doc.profile));
    return out;
}

}  // namespace kp::printdoc
