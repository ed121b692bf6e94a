// Raw text for the printer through the print control (EscText, EscTextLF).
// The first byte picks the call and how many times the rest (UTF-8 text) is
// repeated, so chunks reach the 32,767-byte limit. Properties: the document
// holds exactly the text's code-page bytes (and the line feed), or nothing
// when the chunk is over the limit.

#include "foundation/esctext.h"
#include "fuzzsupport.h"
#include "platform/printdoc/printcontrol.h"
#include "platform/text/cp950.h"

using namespace kp;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietReports();
    fuzz::printControl();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool lineFeed = data[0] & 1;
    const QString s = QString::fromUtf8(fuzz::bytes(data + 1, size - 1)).repeated(1 + (data[0] >> 1) % 16);

    printdoc::PrintControl& vsp = fuzz::printControl();
    vsp.StartDoc();
    if (lineFeed) EscTextLF(vsp, s);
    else EscText(vsp, s);
    const QByteArray expected = text::toAnsi(s) + (lineFeed ? QByteArray("\n") : QByteArray());
    KP_FUZZ_CHECK(vsp.document()->passthrough == (expected.size() <= kMaxEscChunk ? expected : QByteArray()));
    vsp.KillDoc();
    return 0;
}
