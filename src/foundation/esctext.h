#pragma once
// Raw printer bytes through the print control: the renderer's ESC/POS
// tickets start a document, send each command and line with these, and end
// it. The document then goes to the printer as one raw job of exactly the
// bytes sent (see PrintControl::PassThrough).
//
// The text is sent in code page 950 as it is: control characters and zero
// bytes pass through unchanged (text taken from the database goes through
// rawSafe() before it is built into a line). A chunk holds at most 32,767
// bytes, the limit of the escape the tickets were written for.

#include <QString>

namespace kp::printdoc {
class PrintControl;
}

namespace kp {

// Sends `psText`. Any failure (no open document, a document drawn into, a
// text over the limit) is reported with ShowErrMsg under
// "frmTMSlip_EscText"; the caller goes on with its next line.
void EscText(printdoc::PrintControl& vsp, const QString& psText);
// Sends `psText` followed by a line feed (byte 10 alone); failures under
// "frmTMSlip_EscTextLF".
void EscTextLF(printdoc::PrintControl& vsp, const QString& psText);

// The most bytes one chunk takes.
inline constexpr int kMaxEscChunk = 32767;

}  // namespace kp
