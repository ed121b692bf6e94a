#pragma once
// The PDF back end: every page at its own size (content-length pages as long
// as their content), red drawn red. Folder printers, queues with a driver
// and previews get this.

#include "platform/printdoc/backend.h"

namespace kp::printdoc {

class PdfBackend final : public Backend {
public:
    QByteArray render(const Document& doc) const override;
};

}  // namespace kp::printdoc
