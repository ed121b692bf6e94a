#pragma once
// Every command byte the port label writers send, in one table: ESC/POS for
// the text and bar-code labels, PPLA for Argox label printers.
//
// ESC/POS
// | Function              | Bytes (hex)          |              | Use                                        |
// |-----------------------|----------------------|--------------|--------------------------------------------|
// | initialize()          | 1B 40                | ESC @        | start of every label run                   |
// | lineSpacingZero()     | 1B 33 00             | ESC 3 0      | lines without extra spacing                |
// | printMode(n)          | 1B 21 n              | ESC !        | 30 double height and width, 00 normal      |
// | kanjiMode(n)          | 1C 21 n              | FS !         | 0C double width and height, 00 normal      |
// | emphasized(on)        | 1B 45 01 / 1B 45 00  | ESC E        | emphasized on / off                        |
// | barcodeHeight(n)      | 1D 68 n              | GS h         | bar-code height in dots                    |
// | barcodeWidth(n)       | 1D 77 n              | GS w         | bar-code module width                      |
// | barcodeText(n)        | 1D 48 n              | GS H         | its text: 00 none, 02 below                |
// | barcodeFont(n)        | 1D 66 n              | GS f         | font of that text: 31 font B               |
// | barcode(system, data) | 1D 6B m data 00      | GS k         | m 04 CODE39, m 06 CODABAR (NW-7)           |
// | labelFeed()           | 1C 28 4C 02 00 42 30 | FS ( L fn 66 | to the cutting position (escposcommands.h) |
// | partialCut()          | 1B 69                | ESC i        | partial cut                                |
// | lineEnd()             | 0D 0A                | CR LF        | end of every text line                     |
//
// PPLA: a label format is a run of records, each ended by CR (0D). The
// format opens with STX (02) "L" and prints at "E"; a field record is a
// 15-character header (rotation, font, width and height multipliers, size,
// row from the bottom, column) followed by its data.
//
// Texts are written as their code-page-950 bytes.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace kp::labels::labelcmd {

enum class Barcode : char { Code39 = 0x04, Codabar = 0x06 };

QByteArray initialize();
QByteArray lineSpacingZero();
QByteArray printMode(int n);
QByteArray kanjiMode(int n);
QByteArray emphasized(bool on);
QByteArray barcodeHeight(int dots);
QByteArray barcodeWidth(int module);
QByteArray barcodeText(int position);
QByteArray barcodeFont(int font);
// The data as it is, closed by NUL: it must hold no NUL itself.
QByteArray barcode(Barcode system, QByteArrayView data);
QByteArray labelFeed();
QByteArray partialCut();
QByteArray lineEnd();

// One ESC/POS text line: the text's bytes and CR LF.
QByteArray line(const QString& text);

// PPLA.
inline constexpr char STX = 0x02;
// One PPLA record: its text's bytes and CR.
QByteArray record(const QString& text);

}  // namespace kp::labels::labelcmd
