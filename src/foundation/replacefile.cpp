#include "foundation/replacefile.h"

#include "platform/core/error.h"

#include <QSaveFile>

namespace kp {
namespace {

[[noreturn]] void cannotWrite(const QString& path, const QString& why) {
    throw Error(err::PathFileAccess, QStringLiteral("Path/File access error: %1 (%2)").arg(path, why));
}

// Writes all of `bytes`. A write the system cuts short (a full disk, a
// size limit) is no error to the file, which then has no reason to give;
// writing the rest fails with the system's reason.
bool writeAll(QSaveFile& f, const QByteArray& bytes) {
    for (qsizetype done = 0; done < bytes.size();) {
        const qint64 n = f.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

}  // namespace

void replaceFileWith(const QString& path, const QByteArray& bytes) {
    QSaveFile f(path);
    // Unbuffered: a buffered file writes out at the commit and loses the
    // system's reason when that write is cut short.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) cannotWrite(path, f.errorString());
    if (!writeAll(f, bytes)) cannotWrite(path, f.errorString());
    if (!f.commit()) cannotWrite(path, f.errorString());
}

}  // namespace kp
