#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kp::test {

TestEnv::TestEnv() : oldXdg_(qgetenv("XDG_CONFIG_HOME")), oldDrive_(qgetenv("KITCHENPRINT_DRIVE_C")) {
    qputenv("XDG_CONFIG_HOME", path(QStringLiteral("config")).toLocal8Bit());
    qputenv("KITCHENPRINT_DRIVE_C", path(QStringLiteral("drive_c")).toLocal8Bit());
    QDir().mkpath(path(QStringLiteral("drive_c")));
    os::setClock(&clock);
    setNotifier(&notifier);
}

// The clock and notifier are unhooked here, before the members they point to are destroyed.
TestEnv::~TestEnv() {
    os::setClock(nullptr);
    discardWaitingBoxes();
    setNotifier(nullptr);
    auto restore = [](const char* name, const QByteArray& old) {
        // Null means the variable was not set before, so it is removed rather than left empty.
        if (old.isNull()) qunsetenv(name);
        else qputenv(name, old);
    };
    restore("XDG_CONFIG_HOME", oldXdg_);
    restore("KITCHENPRINT_DRIVE_C", oldDrive_);
}

QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A failed assertion leaves only this function; the calling test runs on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

}  // namespace kp::test
