#pragma once
// Writes rasterised pages as ESC/POS graphics in the family the printer's
// profile names, with the buzzer where the page sounds it and a cut at the
// page end when the profile asks for one; a label page ends with the label
// feed before that cut. Bytes from escposcommands.h.
//
// - Raster (thermal printers): bands of up to 128 dot rows. A band without
//   red is one GS v 0 image; a band with red stores its black and red planes
//   (GS ( L) and prints them over each other. Each band is cut after its
//   last byte with a dot, so blank rows cost one byte each; the paper moves
//   exactly the page's height.
// - Bit image (impact two-colour printers): 8-dot lines of ESC * at a line
//   spacing of 8 dot rows (ESC 3, in the profile's motion units). A line
//   with red prints its red dots first (ESC r 1, CR prints without feeding),
//   then its black dots, then feeds (LF).

#include "platform/printdoc/dotplane.h"
#include "platform/printdoc/profile.h"

#include <QByteArray>

namespace kp::printdoc {

class EscPosWriter {
public:
    explicit EscPosWriter(const PrinterProfile& profile) : profile_(profile) {}

    // What every document starts with.
    QByteArray start() const;
    QByteArray page(const PagePlanes& planes) const;

private:
    void rasterPage(const PagePlanes& planes, QByteArray& out) const;
    void bitImagePage(const PagePlanes& planes, QByteArray& out) const;

    const PrinterProfile& profile_;
};

}  // namespace kp::printdoc
