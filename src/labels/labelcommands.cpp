/*
 * Turns each printer command into a byte array that the port writers join into labels, so nothing
 * is sent from here. Commands with parameters go through bytes(), while texts are encoded to CP950
 * and closed with the line end their printer language expects.
 */
#include "labels/labelcommands.h"

#include "platform/printdoc/escposcommands.h"
#include "platform/text/cp950.h"

#include <initializer_list>
#include <iterator>

namespace kp::labels::labelcmd {
namespace {

// Appends value by value, so a parameter of 0 stays in the command instead of ending it. Each
// value is cut to one byte and must lie within 0 to 255.
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values) out.append(static_cast<char>(v));
    return out;
}

constexpr int ESC = 0x1B;
constexpr int FS = 0x1C;
constexpr int GS = 0x1D;

}  // namespace

QByteArray initialize() { return printdoc::escpos::initialize(); }
QByteArray lineSpacingZero() { return printdoc::escpos::lineSpacing(0); }
QByteArray printMode(int n) { return bytes({ESC, '!', n}); }
QByteArray kanjiMode(int n) { return bytes({FS, '!', n}); }
QByteArray emphasized(bool on) { return bytes({ESC, 'E', on ? 1 : 0}); }
QByteArray barcodeHeight(int dots) { return bytes({GS, 'h', dots}); }
QByteArray barcodeWidth(int module) { return bytes({GS, 'w', module}); }
QByteArray barcodeText(int position) { return bytes({GS, 'H', position}); }
QByteArray barcodeFont(int font) { return bytes({GS, 'f', font}); }

// This form of GS k carries no length; the printer reads up to the NUL. CODE39 data "A1" becomes
// 1D 6B 04 41 31 00.
QByteArray barcode(Barcode system, QByteArrayView data) {
    QByteArray out = bytes({GS, 'k', static_cast<int>(system)});
    out.append(data);
    out.append('\0');
    return out;
}

// The feed contains a NUL: take it by its size, never as a C string.
QByteArray labelFeed() {
    return QByteArray(std::data(printdoc::escpos::kLabelFeed), std::size(printdoc::escpos::kLabelFeed));
}

QByteArray partialCut() { return bytes({ESC, 'i'}); }
QByteArray lineEnd() { return QByteArrayLiteral("\r\n"); }

QByteArray line(const QString& text) { return text::toAnsi(text) + lineEnd(); }

// Ends with CR alone, unlike line(), because PPLA records are closed that way.
QByteArray record(const QString& text) { return text::toAnsi(text) + '\r'; }

}  // namespace kp::labels::labelcmd
