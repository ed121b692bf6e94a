#include "platform/printdoc/dotplane.h"

#include "platform/printdoc/pagepainter.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

namespace kp::printdoc {
namespace {

constexpr double kTwipsPerInch = 1440.0;

// A dot prints where ink covers at least about a third of it. Drawn on or off
// at the dot centres, the thin horizontals of small Chinese fall between the
// dots and vanish; with the coverage of each dot they survive, and a stroke
// never grows by more than a dot.
constexpr int kInkLevel = 170;

// A stroke thinner than that still prints its middle: a dot at least an
// eighth covered that is darker than its neighbours across the stroke (the
// dropout control of font rasterisers). Lighter dots never print: the gaps
// between the strokes of small Chinese stay open.
constexpr int kFaintLevel = 224;

// qGray without its division: grey levels times 32.
constexpr int kWhite = 255 * 32;
int weight(QRgb p) { return qRed(p) * 11 + qGreen(p) * 16 + qBlue(p) * 5; }

// The middle of a thin stroke `w`, on a line of five pixels across it: the
// darkest (of two as dark, the first), and on either side paper or a clearly
// lighter pixel within two, or two pixels each lighter than the one before.
// A stroke's edge along the line is as dark on its inner side, or darkens
// and lightens there with the noise of the drawing.
bool centre(int before2, int before, int w, int after, int after2) {
    const int clear = w + (kWhite - kFaintLevel * 32);
    auto side = [w, clear](int near, int far) { return near >= clear || far >= clear || (near > w && far > near); };
    return before > w && after >= w && side(before, before2) && side(after, after2);
}

// Whether the pixels from p are all paper: white, whatever their alpha
// byte. Two pixels are weighed at once.
template <std::size_t... Pair>
bool paper(const QRgb* p, std::index_sequence<Pair...>) {
    auto two = [p](std::size_t i) {
        quint64 v;
        std::memcpy(&v, p + 2 * i, sizeof v);
        return v;
    };
    const quint64 all = (two(Pair) & ...);
    return (quint32(all & (all >> 32)) | 0xFF000000u) == 0xFFFFFFFFu;
}
template <int N>
bool paper(const QRgb* p) {
    return paper(p, std::make_index_sequence<N / 2>{});
}

// The pixels of an RGB32 image as dots, eight to a byte.
class Dots {
public:
    Dots(const QImage& image, int level)
        : pixels_(image.constBits()), bytesPerLine_(image.bytesPerLine()), width_(image.width()),
          height_(image.height()), ink_(level * 32) {}

    const QRgb* row(int y) const { return reinterpret_cast<const QRgb*>(pixels_ + y * bytesPerLine_); }

    // The dots of the eight pixels from (x, y), the first the most
    // significant bit of the byte.
    unsigned byte(int x, int y) const { return byte(x, y, std::make_index_sequence<8>{}); }
    // The same for the last n < 8 pixels of a row.
    unsigned byte(int x, int y, int n) const {
        const QRgb* p = row(y) + x;
        unsigned dark = 0;
        unsigned grey = 0;
        for (int i = 0; i < n; ++i) {
            const int w = weight(p[i]);
            dark |= unsigned(w < ink_) << (7 - i);
            grey |= unsigned(w < kFaint) << (7 - i);
        }
        return withThinStrokes(x, y, dark, grey);
    }

private:
    static constexpr int kFaint = kFaintLevel * 32;

    template <std::size_t... I>
    unsigned byte(int x, int y, std::index_sequence<I...>) const {
        const QRgb* p = row(y) + x;
        const int w[] = {weight(p[I])...};
        const unsigned dark = ((unsigned(w[I] < ink_) << (7 - I)) | ...);
        const unsigned grey = ((unsigned(w[I] < kFaint) << (7 - I)) | ...);
        return grey == dark ? dark : withThinStrokes(x, y, dark, grey);
    }
    // Few pixels are grey but not dark: those of edges and thin strokes.
    // Across a vertical stroke, then across a horizontal one; the pixels two
    // away are weighed only for the darkest of three.
    unsigned withThinStrokes(int x0, int y, unsigned dark, unsigned grey) const {
        const QRgb* line = row(y);
        const QRgb* up = y > 0 ? row(y - 1) : nullptr;
        const QRgb* down = y + 1 < height_ ? row(y + 1) : nullptr;
        auto across = [this](const QRgb* r, int x) { return x >= 0 && x < width_ ? weight(r[x]) : kWhite; };
        auto along = [this, y](int dy, int x) { return y + dy >= 0 && y + dy < height_ ? weight(row(y + dy)[x]) : kWhite; };
        for (unsigned rest = grey & ~dark; rest; rest &= rest - 1) {
            const int i = 7 - std::countr_zero(rest);
            const int x = x0 + i;
            const int w = weight(line[x]);
            const int l = across(line, x - 1);
            const int r = across(line, x + 1);
            bool thin = l > w && r >= w && centre(across(line, x - 2), l, w, r, across(line, x + 2));
            if (!thin) {
                const int u = up ? weight(up[x]) : kWhite;
                const int d = down ? weight(down[x]) : kWhite;
                thin = u > w && d >= w && centre(along(-2, x), u, w, d, along(2, x));
            }
            if (thin) dark |= 0x80u >> i;
        }
        return dark;
    }

    const uchar* pixels_;
    qsizetype bytesPerLine_;
    int width_;
    int height_;
    int ink_;
};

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
    const Dots dots(image, level);
    for (int y = 0; y < height; ++y) {
        const QRgb* line = dots.row(y);
        char* out = plane.bits_.data() + qsizetype(y) * plane.stride_;
        // Eight pixels make one byte of the row. Most of a page is paper:
        // white pixels leave their byte 0 without weighing each one, 32 at
        // a time.
        int x = 0;
        for (; x + 32 <= width; x += 32) {
            if (paper<32>(line + x)) continue;
            for (int part = x; part < x + 32; part += 8)
                if (!paper<8>(line + part)) out[part >> 3] = static_cast<char>(dots.byte(part, y));
        }
        for (; x + 8 <= width; x += 8)
            if (!paper<8>(line + x)) out[x >> 3] = static_cast<char>(dots.byte(x, y));
        if (x < width) out[x >> 3] = static_cast<char>(dots.byte(x, y, width - x));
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
