#pragma once

#include <QString>
#include <sys/types.h>

namespace kp::os {

// The folder of the single-instance lock: "/run/lock" (or "/tmp" on a system
// without it), a fixed machine-wide place that no user's environment moves,
// unlike the temp folder, which a service manager may make private. Tests
// may move it with the environment variable KITCHENPRINT_LOCK_DIR.
QString lockFolder();

// The machine-wide single-instance lock: an flock on the file
// `lockFolder()/<name>.lock`, held for the life of the object. flock needs no
// write access and dies with its holder, so neither a lock file that a dead
// process left nor one that another user owns keeps this copy from running.
// The file is never removed: removing it would let two starts lock two
// files of one name.
class SingleInstance {
public:
    enum class Outcome {
        Acquired,       // this copy runs
        OtherCopyRuns,  // a running copy of this program holds the lock
        HeldByAnother,  // a process of another program holds the lock
        Failed,         // the lock file cannot be opened or locked
    };

    explicit SingleInstance(const QString& name);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this process holds the lock (no other instance runs).
    bool acquired() const { return outcome_ == Outcome::Acquired; }
    Outcome outcome() const { return outcome_; }
    // Why the lock was not taken, one line naming the lock's path (and the
    // holder or the owner where known); empty when it was taken.
    QString refusal() const { return refusal_; }
    // The process holding the lock when another one does; 0 otherwise.
    pid_t holder() const { return holder_; }
    QString path() const { return path_; }

private:
    void take(bool writable);
    void fail(const QString& why) {
        outcome_ = Outcome::Failed;
        refusal_ = why;
    }

    QString path_;
    int fd_ = -1;
    Outcome outcome_ = Outcome::Failed;
    QString refusal_;
    pid_t holder_ = 0;
};

}  // namespace kp::os
