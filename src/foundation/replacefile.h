#pragma once
// Writing a file so that nothing is lost: the content goes to a temporary
// file beside the target, which replaces the target only once complete. A
// failure leaves an existing target as it was.

#include <QByteArray>
#include <QString>
#include <functional>

namespace kp {

// Writes `bytes` to `path` that way; raises kp::Error when it cannot.
void replaceFileWith(const QString& path, const QByteArray& bytes);

// Lets `write` produce the file at the temporary path it is given, then puts
// it in place of `path`; the temporary file is removed when `write` raises
// (the exception goes on) or the replacing fails (kp::Error).
void replaceFileBy(const QString& path, const std::function<void(const QString& tempPath)>& write);

}  // namespace kp
