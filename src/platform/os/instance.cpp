#include "platform/os/instance.h"

#include <QFileInfo>

namespace kp::os {

QString lockFolder() {
    const QString forTests = qEnvironmentVariable("KITCHENPRINT_LOCK_DIR");
    if (!forTests.isEmpty()) return forTests;
    return QFileInfo(QStringLiteral("/run/lock")).isDir() ? QStringLiteral("/run/lock") : QStringLiteral("/tmp");
}

SingleInstance::SingleInstance(const QString& name)
    : lock_(std::make_unique<QLockFile>(lockFolder() + u'/' + name + QStringLiteral(".lock"))) {
    lock_->setStaleLockTime(0);  // only a dead owner makes a lock stale
    // A lock file of another user's instance cannot be opened: that also
    // means another instance runs on this machine.
    acquired_ = lock_->tryLock(0);
}

}  // namespace kp::os
