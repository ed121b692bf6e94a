#pragma once
// Writing a file so that nothing is lost: the content goes to a temporary
// file beside the target, which replaces the target only once complete. A
// failure leaves an existing target as it was.

#include <QByteArray>
#include <QString>

namespace kp {

// Writes `bytes` to `path` that way; raises kp::Error when it cannot.
void replaceFileWith(const QString& path, const QByteArray& bytes);

}  // namespace kp
