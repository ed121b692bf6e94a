#pragma once
// One ink of a page as printer dots, and a page rasterised into its planes.
// A plane is rows of whole bytes, one bit per dot, the most significant bit
// leftmost: the layout ESC/POS raster graphics take.

#include "platform/printdoc/document.h"
#include "platform/printdoc/profile.h"

#include <QByteArray>
#include <QImage>
#include <optional>
#include <vector>

namespace kp::printdoc {

class DotPlane {
public:
    DotPlane(int width, int height);
    // The pixels of `image` darker than grey level `level` (0 black, 255
    // white) as dots, and the middle of every stroke too thin to reach it.
    static DotPlane fromImage(const QImage& image, int level = 128);

    int width() const { return width_; }
    int height() const { return height_; }
    int bytesPerRow() const { return stride_; }
    bool dot(int x, int y) const;
    void set(int x, int y);

    // How many leading bytes of rows [y, y + rows) hold every dot they have:
    // 0 when those rows are blank.
    int usedBytes(int y, int rows) const;
    // Rows [y, y + rows), each cut to its first `bytes` bytes.
    QByteArray band(int y, int rows, int bytes) const;
    // The 8-dot line starting at row `y` as one byte per column (the top dot
    // the most significant bit), cut after its last column with a dot.
    QByteArray columns8(int y) const;

private:
    int width_;
    int height_;
    int stride_;
    QByteArray bits_;
};

struct PagePlanes {
    DotPlane black;
    std::optional<DotPlane> red;  // when the page uses red and the printer has it
    std::vector<int> buzzerRows;  // the dot rows where the buzzer sounds, in order
};

// Draws `page` at the profile's density: `dots` wide, as high as the page.
// Red prints on its own plane when the printer has red, else in black.
PagePlanes rasterisePage(const Page& page, const PrinterProfile& profile);

}  // namespace kp::printdoc
