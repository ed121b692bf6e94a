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
// write access and dies with its holder, so a lock file that a dead process
// left does not keep this copy from running, nor does root's (locked
// through a read-only descriptor). A file of any other user is refused: its
// owner could remove it under a running copy. A holder counts as another
// copy only when it runs this program's executable as this user or root;
// any other holder, whatever its name, makes the start fail. The file is
// never removed: removing it would let two starts lock two files of one
// name.
class SingleInstance {
public:
    enum class Outcome {
        Acquired,       // this copy runs
        OtherCopyRuns,  // a running copy of this program holds the lock
        HeldByAnother,  // another program, or this one run by another user
        Failed,         // the lock file cannot be opened, locked or trusted
    };

    // `ownExecutable`: the file a copy of this program runs; empty for the
    // running executable.
    explicit SingleInstance(const QString& name, const QString& ownExecutable = {});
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
