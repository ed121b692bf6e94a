#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace kp::os {

// The folder of the single-instance lock: "/run/lock" (or "/tmp" on a system
// without it), a fixed machine-wide place that no user's environment moves,
// unlike the temp folder, which a service manager may make private. Tests
// may move it with the environment variable KITCHENPRINT_LOCK_DIR.
QString lockFolder();

// The machine-wide single-instance lock: a lock file in `lockFolder()`, held
// for the life of the object. A lock left by a process that died is taken
// over.
class SingleInstance {
public:
    explicit SingleInstance(const QString& name);
    // True when this process holds the lock (no other instance runs).
    bool acquired() const { return acquired_; }

private:
    std::unique_ptr<QLockFile> lock_;
    bool acquired_ = false;
};

}  // namespace kp::os
