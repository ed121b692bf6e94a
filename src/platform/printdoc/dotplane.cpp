#include "platform/printdoc/dotplane.h"

#include "platform/printdoc/pagepainter.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>

namespace kp::printdoc {
namespace {

constexpr double kTwipsPerInch = 1440.0;

// A dot prints where ink covers at least about a third of it. Drawn on or off
// at the dot centres, the thin horizontals of small Chinese fall between the
// dots and vanish; with the coverage of each dot they survive, and a stroke
// never grows by more than a dot.
constexpr int kInkLevel = 170;

bool usesRed(const Page& page) {
    auto red = [](const TextRun& t) { return t.ink == Ink::Red && !t.text.isEmpty(); };
    for (const Element& e : page.elements) {
        if (const auto* t = std::get_if<TextRun>(&e); t && red(*t)) return true;
        if (const auto* c = std::get_if<TableCell>(&e))
            if (std::any_of(c->lines.begin(), c->lines.end(), red)) return true;
    }
    return false;
}

DotPlane paint(const Page& page, const PrinterProfile& profile, int rows, const PaintOptions& options) {
    QImage image(profile.dots, rows, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.scale(profile.dpi / kTwipsPerInch, profile.verticalDpi() / kTwipsPerInch);
    paintPage(painter, page, options);
    painter.end();
    return DotPlane::fromImage(image, kInkLevel);
}

}  // namespace

DotPlane::DotPlane(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)), stride_((width_ + 7) / 8),
      bits_(qsizetype(stride_) * height_, '\0') {}

DotPlane DotPlane::fromImage(const QImage& source, int level) {
    const QImage image = source.format() == QImage::Format_RGB32 ? source : source.convertToFormat(QImage::Format_RGB32);
    const int width = image.width();
    const int height = image.height();
    DotPlane plane(width, height);
    // qGray(p) < level, without the division: qGray is the weighted sum / 32.
    const int limit = level * 32;
    auto inked = [limit](QRgb p) { return qRed(p) * 11 + qGreen(p) * 16 + qBlue(p) * 5 < limit; };
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        char* out = plane.bits_.data() + qsizetype(y) * plane.stride_;
        // Eight pixels make one byte of the row. Most of a page is paper:
        // eight white pixels leave their byte 0 without weighing each one.
        int x0 = 0;
        for (; x0 + 8 <= width; x0 += 8) {
            const QRgb* p = line + x0;
            if (((p[0] & p[1] & p[2] & p[3] & p[4] & p[5] & p[6] & p[7]) & 0xFFFFFFu) == 0xFFFFFFu) continue;
            unsigned bits = 0;
            for (int i = 0; i < 8; ++i) bits |= unsigned(inked(p[i])) << (7 - i);
            out[x0 >> 3] = static_cast<char>(bits);
        }
        if (x0 < width) {
            unsigned bits = 0;
            for (int i = 0; x0 + i < width; ++i) bits |= unsigned(inked(line[x0 + i])) << (7 - i);
            out[x0 >> 3] = static_cast<char>(bits);
        }
    }
    return plane;
}

bool DotPlane::dot(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    return bits_.at(qsizetype(y) * stride_ + (x >> 3)) & (0x80 >> (x & 7));
}

void DotPlane::set(int x, int y) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    char& b = bits_[qsizetype(y) * stride_ + (x >> 3)];
    b = static_cast<char>(b | (0x80 >> (x & 7)));
}

int DotPlane::usedBytes(int y, int rows) const {
    int used = 0;
    for (int r = std::max(0, y); r < std::min(height_, y + rows); ++r) {
        const char* row = bits_.constData() + qsizetype(r) * stride_;
        for (int i = stride_; i > used; --i)
            if (row[i - 1]) {
                used = i;
                break;
            }
    }
    return used;
}

QByteArray DotPlane::band(int y, int rows, int bytes) const {
    QByteArray out(qsizetype(rows) * bytes, '\0');
    const int copy = std::min(bytes, stride_);
    for (int r = 0; r < rows; ++r)
        if (y + r >= 0 && y + r < height_)
            std::copy_n(bits_.constData() + qsizetype(y + r) * stride_, copy, out.data() + qsizetype(r) * bytes);
    return out;
}

QByteArray DotPlane::columns8(int y) const {
    QByteArray out(width_, '\0');
    int last = -1;
    // The eight rows of the band; rows outside the plane print no dots.
    std::array<const unsigned char*, 8> rows{};
    for (int r = 0; r < 8; ++r)
        if (y + r >= 0 && y + r < height_)
            rows[r] = reinterpret_cast<const unsigned char*>(bits_.constData()) + qsizetype(y + r) * stride_;
    for (int xb = 0; xb < stride_; ++xb) {
        std::array<unsigned, 8> in{};
        unsigned any = 0;
        for (int r = 0; r < 8; ++r) {
            in[r] = rows[r] ? rows[r][xb] : 0u;
            any |= in[r];
        }
        if (!any) continue;  // eight blank columns
        for (int k = 0; k < 8 && xb * 8 + k < width_; ++k) {
            unsigned b = 0;
            for (int r = 0; r < 8; ++r)
                if (in[r] & (0x80u >> k)) b |= 0x80u >> r;
            if (b) {
                out[xb * 8 + k] = static_cast<char>(b);
                last = xb * 8 + k;
            }
        }
    }
    out.truncate(last + 1);
    return out;
}

PagePlanes rasterisePage(const Page& page, const PrinterProfile& profile) {
    const int rows = std::max(1, static_cast<int>(std::ceil(page.height * profile.verticalDpi() / kTwipsPerInch)));
    const bool twoPlanes = profile.red && usesRed(page);
    // Without a red plane every ink prints black.
    PagePlanes planes{paint(page, profile, rows, twoPlanes ? PaintOptions{Ink::Black, false} : PaintOptions{std::nullopt, true}),
                      std::nullopt,
                      {}};
    if (twoPlanes) planes.red = paint(page, profile, rows, PaintOptions{Ink::Red, true});
    for (const Element& e : page.elements)
        if (const auto* b = std::get_if<Buzzer>(&e))
            planes.buzzerRows.push_back(static_cast<int>(b->y * profile.verticalDpi() / kTwipsPerInch));
    std::stable_sort(planes.buzzerRows.begin(), planes.buzzerRows.end());
    return planes;
}

}  // namespace kp::printdoc
