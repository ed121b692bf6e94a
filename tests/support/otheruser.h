#pragma once
// Files as another user meets them. As root, the scope runs with the
// effective user "nobody", so that root's files are another user's and
// root's override of file modes is gone; as any other user nothing changes,
// and the files' modes alone stand in for another owner's. The group stays
// root's: give a test's files the same group bits as other bits.

#include <QProcess>
#include <grp.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace kp::test {

// The other user's id: "nobody".
inline constexpr uid_t kOtherUser = 65534;

// Makes `process` run as the other user (user and group "nobody"): a real
// process of another owner, which only root can start. False, with a
// failure, when the tests do not run as root; a child that cannot change
// its user ends at once with status 126 instead of running.
inline bool runAsAnotherUser(QProcess& process) {
    if (::geteuid() != 0) {
        ADD_FAILURE() << "cannot start a process as another user: the tests run as uid " << ::geteuid()
                      << ", not as root";
        return false;
    }
    process.setChildProcessModifier([] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0) ::_exit(126);
    });
    return true;
}

class AsAnotherUser {
public:
    AsAnotherUser() : root_(::geteuid() == 0) {
        if (root_ && ::seteuid(kOtherUser) != 0) ADD_FAILURE() << "cannot act as another user (seteuid)";
    }
    ~AsAnotherUser() {
        if (root_) {
            [[maybe_unused]] const int rc = ::seteuid(0);
        }
    }
    AsAnotherUser(const AsAnotherUser&) = delete;
    AsAnotherUser& operator=(const AsAnotherUser&) = delete;

private:
    bool root_;
};

}  // namespace kp::test
