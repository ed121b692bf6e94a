// Code page 950: decoding and encoding, byte cuts, fixed byte-width fields
// and raw-safe text. The first byte is a width, the rest is read both as
// code-page bytes and as UTF-8. Properties: byte lengths agree with the
// encoding, cuts and fields measure exactly their width, and no control
// character survives rawSafe.

#include "foundation/texthelpers.h"
#include "fuzzsupport.h"
#include "platform/text/cp950.h"
#include "platform/text/rawsafe.h"

#include <algorithm>

using namespace kp;

namespace {

void check(const QString& s, int width) {
    const QByteArray ansi = text::toAnsi(s);
    KP_FUZZ_CHECK(ansi.size() == text::byteLen(s));
    KP_FUZZ_CHECK(text::byteLen(text::fromAnsi(ansi)) == ansi.size());
    KP_FUZZ_CHECK(text::byteLen(text::leftBytes(s, width)) == std::min<qsizetype>(width, ansi.size()));
    KP_FUZZ_CHECK(text::byteLen(AlignLeftB(s, width)) == width);
    KP_FUZZ_CHECK(text::byteLen(AlignRightB(s, width)) == width);
    KP_FUZZ_CHECK(AlignLeftB(s, -width - 1).isEmpty());
    for (QChar c : text::rawSafe(s)) KP_FUZZ_CHECK(c.unicode() >= 0x20 && c.unicode() != 0x7F);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietReports();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int width = data[0];
    const QByteArray rest = fuzz::bytes(data + 1, size - 1);
    check(text::fromAnsi(rest), width);
    check(QString::fromUtf8(rest), width);
    return 0;
}
