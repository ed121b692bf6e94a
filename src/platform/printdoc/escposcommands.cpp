/*
 * Builds each command as a fresh byte array: fixed bytes through bytes(), sizes through
 * appendWord(), image data appended unchanged. The builders that take a size or data run check()
 * first, so a bad size throws before any bytes are returned. Nothing is kept between calls; the
 * order of commands is up to the caller.
 */
#include "platform/printdoc/escposcommands.h"

#include "platform/core/error.h"

namespace kp::printdoc::escpos {
namespace {

// Low byte first: 576 (0x0240) goes out as 40 02. Bits above the sixteenth are dropped.
void appendWord(QByteArray& out, int n) {
    out.append(static_cast<char>(n & 0xFF));
    out.append(static_cast<char>((n >> 8) & 0xFF));
}

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values) out.append(static_cast<char>(v));
    return out;
}

// Commands are built from sizes the back end chose; a size out of range is
// a fault of ours, never something to send.
void check(bool ok, const char* command) {
    if (!ok) throw Error(err::InvalidCall, QStringLiteral("ESC/POS %1: size out of range").arg(QLatin1String(command)));
}

}  // namespace

QByteArray initialize() { return bytes({ESC, '@'}); }

QByteArray rasterImage(int bytesPerRow, int rows, QByteArrayView data) {
    check(bytesPerRow > 0 && bytesPerRow <= 0xFFFF && rows > 0 && rows <= kMaxRasterRows &&
              data.size() == qsizetype(bytesPerRow) * rows,
          "GS v 0");
    QByteArray out = bytes({GS, 'v', '0', 0});
    appendWord(out, bytesPerRow);
    appendWord(out, rows);
    out.append(data);
    return out;
}

QByteArray storeGraphics(Colour colour, int bytesPerRow, int rows, QByteArrayView data) {
    // Widened before multiplying, so that on 64-bit platforms an oversized band fails the check
    // instead of overflowing int.
    const qsizetype size = qsizetype(bytesPerRow) * rows;
    check(bytesPerRow > 0 && rows > 0 && size <= kMaxStoredBytes && data.size() == size, "GS ( L");
    // m=48 fn=112: store raster graphics; a=48 monochrome, bx=by=1 normal
    // size, c=49 first colour (black) or 50 second colour (red).
    QByteArray out = bytes({GS, '(', 'L'});
    // The length counts the ten parameter bytes after it as well as the data: 72 bytes by 128 rows
    // is 9216 + 10 = 9226. kMaxStoredBytes leaves room for those ten.
    appendWord(out, static_cast<int>(size) + 10);
    out.append(bytes({48, 112, 48, 1, 1, colour == Colour::Red ? 50 : 49}));
    // Width in dots here, where rasterImage() sends bytes: 72 becomes 576.
    appendWord(out, bytesPerRow * 8);
    appendWord(out, rows);
    out.append(data);
    return out;
}

QByteArray printGraphics() { return bytes({GS, '(', 'L', 2, 0, 48, 50}); }

QByteArray lineSpacing(int units) {
    check(units >= 0 && units <= 255, "ESC 3");
    return bytes({ESC, '3', units});
}

QByteArray bitImage(QByteArrayView columns) {
    check(!columns.isEmpty() && columns.size() <= kMaxBitImageColumns, "ESC *");
    QByteArray out = bytes({ESC, '*', 1});
    appendWord(out, static_cast<int>(columns.size()));
    out.append(columns);
    return out;
}

QByteArray selectColour(Colour colour) { return bytes({ESC, 'r', colour == Colour::Red ? 1 : 0}); }

QByteArray carriageReturn() { return bytes({0x0D}); }

QByteArray lineFeed() { return bytes({0x0A}); }

QByteArray cut() { return bytes({GS, 'V', 66, 0}); }

QByteArray drawerPulse() { return bytes({ESC, 'p', '0', 50, 250}); }

}  // namespace kp::printdoc::escpos
