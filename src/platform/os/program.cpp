/*
 * Tells where the program lies, what it is called, and which user and machine it runs on. Folder
 * and name come from programPath, so a test override moves them together, though KITCHENPRINT_HOME
 * outranks it in programFolder.
 */
#include "platform/os/program.h"

#include "kp_version.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <pwd.h>
#include <unistd.h>

namespace kp::os {
namespace {

QString& overridePath() {
    static QString p;
    return p;
}

}  // namespace

void setProgramPathForTesting(const QString& path) { overridePath() = path; }

QString programPath() {
    if (!overridePath().isEmpty()) return QFileInfo(overridePath()).absoluteFilePath();
    if (QCoreApplication::instance()) return QCoreApplication::applicationFilePath();
    // Before a QCoreApplication exists, the kernel's link to the running executable is followed
    // instead.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QString executableFolder() { return QFileInfo(programPath()).absolutePath(); }

QString programFolder() {
    // The start-up makes the folder the current one, so a relative name is
    // resolved once and kept, not resolved again from inside itself.
    static QString named;
    static QString resolved;
    const QString home = qEnvironmentVariable("KITCHENPRINT_HOME");
    if (home.isEmpty()) return executableFolder();
    // With "data" set while /srv is current, the first call keeps /srv/data; resolving again from
    // inside it would give /srv/data/data.
    if (home != named) {
        named = home;
        resolved = QDir::cleanPath(QDir(home).absolutePath());
    }
    return resolved;
}

QString programName() { return QFileInfo(programPath()).completeBaseName(); }

QString programTitle() { return QStringLiteral(KP_PROGRAM_NAME); }

int versionMajor() { return KP_VERSION_MAJOR; }
int versionMinor() { return KP_VERSION_MINOR; }
int versionRevision() { return KP_VERSION_PATCH; }

QString userName() {
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name) return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

QString computerName() {
    char buf[256] = {};
    // The zeroed last byte is held back, so even a cut name stays terminated.
    if (gethostname(buf, sizeof buf - 1) != 0) return {};
    QString name = QString::fromLocal8Bit(buf);
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0) name.truncate(dot);
    // "kitchen-printer-01.shop" has become "kitchen-printer-01" here and leaves as
    // "kitchen-printer".
    return name.left(15);
}

}  // namespace kp::os
