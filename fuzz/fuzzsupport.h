#pragma once
// What the fuzzing harnesses share: the input as text or fields, reports that
// go nowhere, and a print control on a folder printer with the project's
// fonts.

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace kp::printdoc {
class PrintControl;
}

namespace kp::fuzz {

// A property the harness checks failed: says which and aborts, so libFuzzer
// keeps the input as a crash.
[[noreturn]] void fail(const char* what, const char* file, int line);
#define KP_FUZZ_CHECK(cond) ((cond) ? void(0) : ::kp::fuzz::fail(#cond, __FILE__, __LINE__))

QByteArray bytes(const std::uint8_t* data, std::size_t size);

// `input` cut at each `sep` into exactly `n` fields: missing ones are empty,
// the last one keeps the rest.
QList<QByteArray> fields(const QByteArray& input, char sep, int n);

// Boxes answer with their default button at once, beeps are silent, and the
// text log and the error log are /dev/null.
void quietReports();

// A folder for the files a harness writes; removed at exit.
QString scratchDir();

// A Qt GUI application on the offscreen platform with the project's fonts,
// then a print control whose device is the folder printer "K1" (the default
// 80 mm receipt). Call from LLVMFuzzerInitialize.
printdoc::PrintControl& printControl();

}  // namespace kp::fuzz
