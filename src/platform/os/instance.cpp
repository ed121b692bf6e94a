#include "platform/os/instance.h"

#include <QDir>

namespace kp::os {

SingleInstance::SingleInstance(const QString& name)
    : lock_(std::make_unique<QLockFile>(QDir::tempPath() + u'/' + name + QStringLiteral(".lock"))) {
    lock_->setStaleLockTime(0);  // only a dead owner makes a lock stale
    acquired_ = lock_->tryLock(0);
}

}  // namespace kp::os
