#include "foundation/replacefile.h"

#include "platform/core/error.h"

#include <QSaveFile>

namespace kp {
namespace {

[[noreturn]] void cannotWrite(const QString& path, const QString& why) {
    throw Error(err::PathFileAccess, QStringLiteral("Path/File access error: %1 (%2)").arg(path, why));
}

}  // namespace

void replaceFileWith(const QString& path, const QByteArray& bytes) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) cannotWrite(path, f.errorString());
    if (f.write(bytes) != bytes.size()) cannotWrite(path, f.errorString());
    if (!f.commit()) cannotWrite(path, f.errorString());
}

}  // namespace kp
