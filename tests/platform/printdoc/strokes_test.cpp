// Text on the raster of a receipt printer keeps every stroke the same text
// drawn four times finer shows, without growing a stroke by more than a dot
// or filling the gap between two strokes.

#include "printdoc_fixture.h"

#include "platform/printdoc/dotplane.h"
#include "platform/printdoc/fontface.h"
#include "platform/printdoc/pagepainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPoint>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace kp::printdoc;
using namespace kp::printdoc::test;

namespace {

constexpr int kFine = 4;  // fine pixels a dot, each way

// The text drawn at four times the printer's density: a pixel is ink where
// ink covers at least half of it.
class FineInk {
public:
    FineInk(const Page& page, const PrinterProfile& profile, int rows, double down)
        : width_(profile.dots * kFine), height_(rows * kFine), ink_(std::size_t(width_) * height_) {
        QImage image(width_, height_, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.translate(0, down * kFine);
        painter.scale(kFine * profile.dpi / 1440.0, kFine * profile.verticalDpi() / 1440.0);
        paintPage(painter, page, PaintOptions{std::nullopt, true});
        painter.end();
        for (int y = 0; y < height_; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < width_; ++x) ink_[std::size_t(y) * width_ + x] = qGray(line[x]) < 128;
        }
    }
    int width() const { return width_; }
    int height() const { return height_; }
    bool ink(int x, int y) const { return ink_[std::size_t(y) * width_ + x]; }

private:
    int width_;
    int height_;
    std::vector<char> ink_;
};

// Qt sets a line of text on a whole row of pixels: the dots a line of `run`
// moves down by on the raster, for the fine drawing to set it on that row
// too. Both then differ only in how finely they draw.
double toDotRow(const TextRun& run, const PrinterProfile& profile) {
    const ScaledFont f = qtFont(run.font);
    const double baseline = (run.y + QFontMetricsF(f.font).ascent() * f.scale) * profile.verticalDpi() / 1440.0;
    return std::round(baseline) - baseline;
}

// Marks every cell within one cell of a marked one.
std::vector<char> grown(const std::vector<char>& marks, int width, int height) {
    std::vector<char> out(marks.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (marks[std::size_t(y) * width + x])
                for (int v = std::max(0, y - 1); v <= std::min(height - 1, y + 1); ++v)
                    for (int u = std::max(0, x - 1); u <= std::min(width - 1, x + 1); ++u) out[std::size_t(v) * width + u] = 1;
    return out;
}

// What the raster does wrong against the fine drawing, one line each, the
// first place of each kind.
QStringList faults(const DotPlane& dots, const FineInk& fine) {
    const int w = dots.width();
    const int h = dots.height();
    std::vector<char> dotMarks(std::size_t(w) * h);
    std::vector<char> fineMarks(std::size_t(w) * h);  // a dot holding a fine ink pixel
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) dotMarks[std::size_t(y) * w + x] = dots.dot(x, y);
    for (int y = 0; y < fine.height(); ++y)
        for (int x = 0; x < fine.width(); ++x)
            if (fine.ink(x, y)) fineMarks[std::size_t(y / kFine) * w + x / kFine] = 1;
    const std::vector<char> nearDot = grown(dotMarks, w, h);
    const std::vector<char> nearInk = grown(fineMarks, w, h);

    QStringList out;
    auto first = [&out](const QString& kind, int count, int x, int y) {
        if (count) out << QStringLiteral("%1: %2, the first at dot (%3, %4)").arg(kind).arg(count).arg(x).arg(y);
    };
    int lost = 0, lostX = 0, lostY = 0, grew = 0, grewX = 0, grewY = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = std::size_t(y) * w + x;
            if (fineMarks[i] && !nearDot[i] && !lost++) lostX = x, lostY = y;
            if (dotMarks[i] && !nearInk[i] && !grew++) grewX = x, grewY = y;
        }
    first(QStringLiteral("ink with no dot within a dot"), lost, lostX, lostY);
    first(QStringLiteral("a dot with no ink within a dot"), grew, grewX, grewY);

    // A white gap of two dots or more between two strokes keeps a white dot
    // among the dots wholly inside it: along each row of dots, a fine column
    // is ink when any of its pixels in that row is, and the same down each
    // column of dots. Qt sets a glyph to a quarter of a pixel across a line,
    // so the raster may draw a stroke up to a fine pixel from where the fine
    // drawing does: the pixels a fine pixel outside the row count too.
    int closed = 0;
    QPoint closedAt;
    // `inkAt(at, fine line)` along each line of dots; `dot(d, line)` the
    // place of dot d of that line.
    auto gaps = [&](int lines, int length, auto inkAt, auto dot) {
        for (int line = 0; line < lines; ++line) {
            int last = -1;
            for (int at = 0; at < length; ++at) {
                bool ink = false;
                for (int k = std::max(0, line * kFine - 1); k <= std::min(lines * kFine - 1, line * kFine + kFine) && !ink; ++k)
                    ink = inkAt(at, k);
                if (!ink) continue;
                if (last >= 0 && at - last - 1 >= 2 * kFine) {
                    const int from = (last + 1 + kFine - 1) / kFine;  // the first dot wholly inside
                    const int to = at / kFine - 1;                    // the last one
                    bool white = false;
                    for (int d = from; d <= to && !white; ++d) white = !dots.dot(dot(d, line).x(), dot(d, line).y());
                    if (!white && !closed++) closedAt = dot(from, line);
                }
                last = at;
            }
        }
    };
    gaps(h, fine.width(), [&](int at, int k) { return fine.ink(at, k); }, [](int d, int line) { return QPoint(d, line); });
    gaps(w, fine.height(), [&](int at, int k) { return fine.ink(k, at); }, [](int d, int line) { return QPoint(line, d); });
    first(QStringLiteral("a gap of two dots closed"), closed, closedAt.x(), closedAt.y());
    return out;
}

// The twips that move text by about `quarters` quarters of a dot at `dpi`.
int subDot(int quarters, int dpi) {
    int best = 0;
    double bestMiss = 1;
    for (int twips = 0; twips < 64; ++twips) {
        const double dots = twips * dpi / 1440.0;
        const double miss = std::abs(dots - std::floor(dots) - quarters / 4.0);
        if (miss < bestMiss) best = twips, bestMiss = miss;
    }
    return best;
}

// Small images in grey levels, a character a pixel: '.' paper, '#' ink, a
// digit n covered n tenths. The dots of each at the raster's level, a third
// covered.
TEST(Strokes, AStrokeTooThinToPrintKeepsItsMiddleAndNoEdgeOrGapGrows) {
    const struct {
        const char* what;
        std::vector<const char*> image;
        std::vector<const char*> dots;
    } cases[] = {
        {"a hairline a quarter of a dot wide", {"..2..", "..2..", "..2..", "..2.."}, {"..#..", "..#..", "..#..", "..#.."}},
        {"a hairline shared by two dots evenly", {"..22..", "..22..", "..22..", "..22.."},
         {"..#...", "..#...", "..#...", "..#..."}},
        {"a hairline shared unevenly", {"..23..", "..23..", "..23..", "..23.."}, {"...#..", "...#..", "...#..", "...#.."}},
        {"a horizontal hairline", {".....", "22222", "....."}, {".....", "#####", "....."}},
        {"ink under an eighth of a dot", {"..1..", "..1..", "..1..", "..1.."}, {".....", ".....", ".....", "....."}},
        {"the edge beside a stroke", {"##3..", "##3..", "##3..", "##3.."}, {"##...", "##...", "##...", "##..."}},
        {"the edge under a stroke", {"#####", "33333", "....."}, {"#####", ".....", "....."}},
        {"a gap greyed from both sides", {"##3##", "##3##", "##3##", "##3##"}, {"##.##", "##.##", "##.##", "##.##"}},
        {"a gap between two horizontals", {"#####", "22222", "#####"}, {"#####", ".....", "#####"}},
    };
    for (const auto& c : cases) {
        QImage image(int(std::strlen(c.image[0])), int(c.image.size()), QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const char p = c.image[y][x];
                const int grey = p == '.' ? 255 : p == '#' ? 0 : 255 - (p - '0') * 255 / 10;
                image.setPixel(x, y, qRgb(grey, grey, grey));
            }
        const DotPlane plane = DotPlane::fromImage(image, 170);
        std::vector<std::string> got;
        for (int y = 0; y < plane.height(); ++y) {
            got.emplace_back();
            for (int x = 0; x < plane.width(); ++x) got.back() += plane.dot(x, y) ? '#' : '.';
        }
        EXPECT_EQ(got, std::vector<std::string>(c.dots.begin(), c.dots.end())) << c.what;
    }
}

TEST(Strokes, EveryStrokeOfSmallTextReachesTheRasterAndNoGapCloses) {
    const char* runs[] = {
        "$2,560", "NT$ 1,280.00", "收款:U01", "−99,999", "0123456789", "[快]", "牛肉麵 酸辣湯 炒飯",
    };
    // The customer check's face and the ticket's.
    const QString faces[] = {QStringLiteral("細明體"), QStringLiteral("Arial")};
    const struct {
        const char* name;
        PrinterProfile profile;
    } papers[] = {{"80 mm", PrinterProfile{}}, {"58 mm", parseProfile(u"kind=receipt\nwidth=2721\ndots=384\n")}};
    for (const char* run : runs) {
        for (const QString& face : faces)
            for (double size : {8, 9, 10, 12, 14})
                for (int quarters = 0; quarters < 4; ++quarters)
                    for (const auto& paper : papers) {
                        const PrinterProfile& profile = paper.profile;
                        const int shift = subDot(quarters, profile.dpi);
                        const int lineHeight = static_cast<int>(size * 20 * 1.5);
                        const TextRun text{shift, shift, profile.width - shift, lineHeight, QString::fromUtf8(run),
                                           FontFace{face, size, false}, Ink::Black};
                        const Page page{profile.width, 40 + lineHeight, 0, 0, {text}};
                        const DotPlane dots = rasterisePage(page, profile).black;
                        const QStringList found =
                            faults(dots, FineInk(page, profile, dots.height(), toDotRow(text, profile)));
                        EXPECT_TRUE(found.isEmpty()) << run << " in " << face.toStdString() << " at " << size << " pt, moved "
                                                     << quarters << "/4 dot, on " << paper.name << ":\n  "
                                                     << found.join(QStringLiteral("\n  ")).toStdString();
                    }
    }
}

}  // namespace
