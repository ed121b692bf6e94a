#pragma once
// The ESC/POS back end: receipt and label printers on raw queues. Each page is
// rasterised at the printer's density into a black and, when the page uses
// red and the printer has it, a red plane, and written as ESC/POS graphics
// in the profile's command family (see EscPosWriter).

#include "platform/printdoc/backend.h"

namespace kp::printdoc {

class EscPosBackend final : public Backend {
public:
    QByteArray render(const Document& doc) const override;
};

}  // namespace kp::printdoc
