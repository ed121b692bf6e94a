/*
 * Converts text to code page 950 and passes it to the print control, both entry points sharing one
 * routine that reports failures under the name it is given.
 */
#include "foundation/esctext.h"

#include "foundation/textlog.h"
#include "platform/core/error.h"
#include "platform/printdoc/printcontrol.h"
#include "platform/text/cp950.h"

namespace kp {
namespace {

void sendChunk(printdoc::PrintControl& vsp, const QString& text, const QString& procName) {
    try {
        const QByteArray bytes = text::toAnsi(text);
        // The chunk's length travelled as a signed 16-bit count.
        if (bytes.size() > kMaxEscChunk) throw Error(err::Overflow, QStringLiteral("Overflow"));
        vsp.PassThrough(bytes);
    } catch (...) {
        ShowErrMsg(procName);
    }
}

}  // namespace

void EscText(printdoc::PrintControl& vsp, const QString& psText) {
    sendChunk(vsp, psText, QStringLiteral("frmTMSlip_EscText"));
}

void EscTextLF(printdoc::PrintControl& vsp, const QString& psText) {
    sendChunk(vsp, psText + QChar(u'\n'), QStringLiteral("frmTMSlip_EscTextLF"));
}

}  // namespace kp
