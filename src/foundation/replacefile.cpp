#include "foundation/replacefile.h"

#include "platform/core/error.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cstdio>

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

void replaceFileBy(const QString& path, const std::function<void(const QString& tempPath)>& write) {
    const QFileInfo target(path);
    if (!target.absoluteDir().exists()) cannotWrite(path, QStringLiteral("the folder does not exist"));
    QString temp;
    {
        // Reserves a unique name beside the target; the writer creates the file anew.
        QTemporaryFile reserve(target.absoluteFilePath() + QStringLiteral(".XXXXXX"));
        reserve.setAutoRemove(false);
        if (!reserve.open()) cannotWrite(path, reserve.errorString());
        temp = reserve.fileName();
    }
    try {
        write(temp);
    } catch (...) {
        QFile::remove(temp);
        throw;
    }
    // The temporary file is private to its owner; the result gets the
    // target's permissions, or a new file's usual ones.
    QFile::setPermissions(temp, target.exists() ? QFile::permissions(target.absoluteFilePath())
                                                : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // rename() replaces the target in one step.
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        QFile::remove(temp);
        cannotWrite(path, QStringLiteral("cannot replace the file"));
    }
}

}  // namespace kp
