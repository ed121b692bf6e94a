#pragma once
// The error value every layer raises and every reporter records: a 32-bit
// number and a description, as the original run time carried them.

#include <QString>
#include <cstdint>
#include <exception>
#include <string>

namespace kp {

struct ErrorValue {
    std::int32_t number = 0;
    QString description;
};

// Numbers used for failures raised by our own layers. They keep the classic
// run-time numbering so error records read the same as before.
namespace err {
inline constexpr std::int32_t InvalidCall = 5;         // "Invalid procedure call or argument"
inline constexpr std::int32_t Overflow = 6;
inline constexpr std::int32_t SubscriptOutOfRange = 9;
inline constexpr std::int32_t TypeMismatch = 13;
inline constexpr std::int32_t FileNotFound = 53;
inline constexpr std::int32_t FileAlreadyOpen = 55;
inline constexpr std::int32_t DiskFull = 61;
inline constexpr std::int32_t PermissionDenied = 70;
inline constexpr std::int32_t PathFileAccess = 75;
inline constexpr std::int32_t PathNotFound = 76;
inline constexpr std::int32_t ObjectRequired = 424;
inline constexpr std::int32_t PrinterError = 482;
// Base of object-defined errors (vbObjectError).
inline constexpr std::int32_t ObjectDefined = -2147221504;
// Unspecified provider failure (E_FAIL), used when a driver gives no number.
inline constexpr std::int32_t ProviderFailure = -2147467259;
}  // namespace err

// Thrown by the platform layers; reporters read it back from the catch.
class Error : public std::exception {
public:
    Error(std::int32_t number, QString description)
        : value_{number, std::move(description)}, what_(value_.description.toStdString()) {}
    explicit Error(ErrorValue v) : value_(std::move(v)), what_(value_.description.toStdString()) {}

    const ErrorValue& value() const noexcept { return value_; }
    std::int32_t number() const noexcept { return value_.number; }
    const QString& description() const noexcept { return value_.description; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    ErrorValue value_;
    std::string what_;
};

// The error being handled: call inside a catch block. A kp::Error keeps its
// value; any other exception becomes number 5 (or 7 for out of memory) with
// its text; outside a catch the result is number 0 with an empty description.
ErrorValue currentError();

}  // namespace kp
