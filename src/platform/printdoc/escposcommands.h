#pragma once
// Every ESC/POS byte sequence this program sends, in one table. The raster
// back end, the drawer pulse and the tests take their bytes from here.
//
// | Function            | Bytes (hex)                                   | Use                                            |
// |---------------------|-----------------------------------------------|------------------------------------------------|
// | initialize()        | 1B 40                      ESC @              | start of every ESC/POS document                |
// | rasterImage()       | 1D 76 30 00 xL xH yL yH d… GS v 0             | a band of the black plane (raster family)      |
// | storeGraphics()     | 1D 28 4C pL pH 30 70 30 01 01 c xL xH yL yH d…| a band of one colour plane, c = 31 black,      |
// |                     |                            GS ( L fn 112      | 32 red, kept in the printer until printed      |
// | printGraphics()     | 1D 28 4C 02 00 30 32       GS ( L fn 50       | prints the stored colour bands over each other |
// | lineSpacing(n)      | 1B 33 n                    ESC 3              | line spacing of the bit-image family           |
// | bitImage()          | 1B 2A 01 nL nH d…          ESC * m=1          | one 8-dot line, double density (bit images)    |
// | selectColour(red)   | 1B 72 00 / 1B 72 01        ESC r              | ink of the following bit image                 |
// | carriageReturn()    | 0D                         CR                 | prints the line without feeding (the red pass) |
// | lineFeed()          | 0A                         LF                 | prints the line and feeds one line spacing     |
// | cut()               | 1D 56 42 00                GS V 66 0          | feed to the cutter and cut, at each page end   |
// | drawerPulse()       | 1B 70 30 32 FA             ESC p              | pulse on drawer pin 2: 100 ms on, 500 ms off   |
// | kLabelFeed          | 1C 28 4C 02 00 42 30       FS ( L fn 66       | feed the label to its print start position,    |
// |                     |                                               | after each label page                          |
// | (profile "buzzer")  | as given, e.g. 07 (BEL), 1B 28 41 … (ESC ( A) | the buzzer, where "C" is printed in "control"; |
// |                     | or an ESC p pulse to an external buzzer       | none when the profile gives no bytes           |
//
// Raster data: one bit per dot, the most significant bit leftmost, rows of
// whole bytes top to bottom. Bit-image data: one byte per column, the most
// significant bit the top dot of the 8-dot line. Numbers after a command are
// little-endian (xL xH: x = xL + 256 × xH).

#include <QByteArray>
#include <QByteArrayView>

namespace kp::printdoc::escpos {

inline constexpr char ESC = 0x1B;
inline constexpr char GS = 0x1D;
inline constexpr char FS = 0x1C;

// Colour planes of the graphics commands.
enum class Colour { Black, Red };

QByteArray initialize();
// `bytesPerRow` × `rows` bytes of raster data.
QByteArray rasterImage(int bytesPerRow, int rows, QByteArrayView data);
// `bytesPerRow` × `rows` bytes of one colour plane; `bytesPerRow` × 8 dots wide.
QByteArray storeGraphics(Colour colour, int bytesPerRow, int rows, QByteArrayView data);
QByteArray printGraphics();
QByteArray lineSpacing(int units);
// One byte per column.
QByteArray bitImage(QByteArrayView columns);
QByteArray selectColour(Colour colour);
QByteArray carriageReturn();
QByteArray lineFeed();
QByteArray cut();
QByteArray drawerPulse();
// FS ( L pL=2 pH=0 fn=66 m=48.
inline const QByteArray kLabelFeed = QByteArrayLiteral("\x1C\x28\x4C\x02\x00\x42\x30");

// The largest band each graphics command takes in one piece.
inline constexpr int kMaxRasterRows = 2303;
inline constexpr int kMaxStoredBytes = 65535 - 10;
inline constexpr int kMaxBitImageColumns = 1023;

}  // namespace kp::printdoc::escpos
