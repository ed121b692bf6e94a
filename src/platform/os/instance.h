#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace kp::os {

// The machine-wide single-instance lock: a lock file in the system's temp
// folder, held for the life of the object. A lock left by a process that died
// is taken over.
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
