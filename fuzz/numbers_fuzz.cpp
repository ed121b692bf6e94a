// The number and date readers and writers. The input is read as UTF-8 text;
// its first eight bytes are also taken as a double as it could come from a
// database row. Properties: a text that is not a number reads as 0, a
// padded number has at least its digits, a whole number that fits 64 bits
// pads to its own digits, and the date display agrees with the date reader.

#include "foundation/texthelpers.h"
#include "fuzzsupport.h"
#include "platform/core/error.h"
#include "platform/text/dates.h"
#include "platform/text/numbers.h"

#include <cmath>
#include <cstring>
#include <limits>

using namespace kp;

namespace {

void checkPad(double v, int digits) {
    const QString padded = text::zeroPad(v, digits);
    KP_FUZZ_CHECK(padded.size() >= digits);
    if (const auto whole = text::toWhole(v); whole && *whole != std::numeric_limits<qint64>::min())
        KP_FUZZ_CHECK(padded == (*whole < 0 ? QStringLiteral("-") : QString()) +
                                    QString::number(std::abs(*whole)).rightJustified(digits, u'0'));
    try {
        KP_FUZZ_CHECK(text::toWhole(v) == text::wholeNumber(v));
    } catch (const Error& e) {
        KP_FUZZ_CHECK(e.number() == err::Overflow && !text::toWhole(v));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietReports();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString s = QString::fromUtf8(fuzz::bytes(data, size));
    const int digits = size > 0 ? data[0] % 12 : 4;

    const double val = text::Val(s);
    const double number = text::toNumber(s);
    if (!text::isNumeric(s)) KP_FUZZ_CHECK(number == 0);
    checkPad(val, digits);
    checkPad(number, digits);
    if (size >= sizeof(double)) {
        double raw = 0;
        std::memcpy(&raw, data, sizeof raw);
        checkPad(raw, digits);
    }

    const auto date = text::readDate(s);
    const QString shown = DBDateDisp(s, QStringLiteral("YYYY/MM/DD"));
    KP_FUZZ_CHECK(shown == (date ? text::ymdSlash(date->date()) : QString()));
    for (const char* pattern : {"CCMMDD", "YYYY/MM", "YYMMDD", "CC/MM/DD", "YY/MM/DD", "yyyy-mm-dd"})
        KP_FUZZ_CHECK(DBDateDisp(s, QString::fromLatin1(pattern)).isEmpty() == !date);
    return 0;
}
