#pragma once
// The price sticker: identical two-line stickers of an item code and its
// price, drawn into the document the caller began on the label renderer's
// print control.

#include "labels/labelsettings.h"
#include "platform/printdoc/printcontrol.h"

#include <QString>
#include <QVariant>

namespace kp::labels {

// `pvCount` stickers (rounded half to even; below 1 draws none), each on a
// page of its own: a page that already holds output is never drawn over, so
// a second call in one document goes on with a new page. True when all were
// drawn; False after a box under "frmL90_WIN_30S".
bool drawPriceStickers(printdoc::PrintControl& vsp, const LabelSettings& settings, const QVariant& pvCount,
                       const QString& pvItemCode, const QVariant& pvPrice);

}  // namespace kp::labels
