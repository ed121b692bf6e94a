/*
 * Encodes page planes by slicing them into strips from top to bottom and appending each strip's
 * commands to one output array. start() must go out before the pages, since it sets the line
 * spacing that bit-image pages feed by. Both page routes share the buzzer bookkeeping and leave
 * the label feed and cut to page().
 */
#include "platform/printdoc/escposwriter.h"

#include "platform/printdoc/escposcommands.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kp::printdoc {
namespace {

constexpr int kRasterBand = 128;
constexpr int kBitImageLine = 8;

using escpos::Colour;

// Emits the buzzer bytes for every buzzer row before `end` not yet sounded.
class Buzzers {
public:
    Buzzers(const std::vector<int>& rows, const QByteArray& bytes) : rows_(rows), bytes_(bytes) {}
    void upTo(int end, QByteArray& out) {
        // Relies on ascending rows: next_ only moves forward, so a row sounds once. With rows 10
        // and 130, upTo(128) emits one and upTo(256) the other.
        for (; next_ < rows_.size() && rows_[next_] < end; ++next_) out += bytes_;
    }
    void rest(QByteArray& out) { upTo(std::numeric_limits<int>::max(), out); }

private:
    // References only: the planes and the profile must outlive this object.
    const std::vector<int>& rows_;
    const QByteArray& bytes_;
    std::size_t next_ = 0;
};

}  // namespace

QByteArray EscPosWriter::start() const {
    QByteArray out = escpos::initialize();
    if (profile_.graphics == GraphicsFamily::BitImage) {
        // Computed in double and rounded once: with 144 motion units and 72 dpi, 8 × 144 / 72 =
        // 16. The clamp keeps lineSpacing() from throwing.
        const int units = static_cast<int>(std::lround(double(kBitImageLine) * profile_.motionUnits() / profile_.verticalDpi()));
        out += escpos::lineSpacing(std::clamp(units, 0, 255));
    }
    return out;
}

QByteArray EscPosWriter::page(const PagePlanes& planes) const {
    QByteArray out;
    if (profile_.graphics == GraphicsFamily::BitImage) bitImagePage(planes, out);
    else rasterPage(planes, out);
    if (profile_.kind == PageKind::Label) out += escpos::kLabelFeed;
    if (profile_.cut) out += escpos::cut();
    return out;
}

void EscPosWriter::rasterPage(const PagePlanes& planes, QByteArray& out) const {
    const DotPlane& black = planes.black;
    Buzzers buzzers(planes.buzzerRows, profile_.buzzer);
    // A stored colour band must fit the command's size field.
    const int band = std::clamp(escpos::kMaxStoredBytes / std::max(1, black.bytesPerRow()), 1, kRasterBand);
    for (int y = 0; y < black.height(); y += band) {
        // The last band may be shorter: 300 rows at 128 a band give 128, 128 and 44.
        const int rows = std::min(band, black.height() - y);
        buzzers.upTo(y + rows, out);
        const int redBytes = planes.red ? planes.red->usedBytes(y, rows) : 0;
        const int blackBytes = black.usedBytes(y, rows);
        if (redBytes > 0) {
            // Both planes are cut to the wider one's width, so neither loses dots and they share
            // one size when printed together.
            const int width = std::max(redBytes, blackBytes);
            if (blackBytes > 0) out += escpos::storeGraphics(Colour::Black, width, rows, black.band(y, rows, width));
            out += escpos::storeGraphics(Colour::Red, width, rows, planes.red->band(y, rows, width));
            out += escpos::printGraphics();
        } else {
            // GS v 0 takes at least one byte a row: a blank band is a strip
            // of white that moves the paper on.
            const int width = std::max(1, blackBytes);
            out += escpos::rasterImage(width, rows, black.band(y, rows, width));
        }
    }
    // Sounds rows at or below the page's last strip, which the loop never reaches.
    buzzers.rest(out);
}

void EscPosWriter::bitImagePage(const PagePlanes& planes, QByteArray& out) const {
    Buzzers buzzers(planes.buzzerRows, profile_.buzzer);
    for (int y = 0; y < planes.black.height(); y += kBitImageLine) {
        buzzers.upTo(y + kBitImageLine, out);
        // Columns past the limit are dropped, as bitImage() throws on a longer line.
        const QByteArray red = planes.red ? planes.red->columns8(y).left(escpos::kMaxBitImageColumns) : QByteArray();
        const QByteArray black = planes.black.columns8(y).left(escpos::kMaxBitImageColumns);
        if (!red.isEmpty())
            out += escpos::selectColour(Colour::Red) + escpos::bitImage(red) + escpos::carriageReturn() + escpos::selectColour(Colour::Black);
        if (!black.isEmpty()) out += escpos::bitImage(black);
        // Sent for blank lines too, or the rows below would move up.
        out += escpos::lineFeed();
    }
    buzzers.rest(out);
}

}  // namespace kp::printdoc
