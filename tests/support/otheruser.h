#pragma once
// Files as another user meets them. As root, the scope runs with the
// effective user "nobody", so that root's files are another user's and
// root's override of file modes is gone; as any other user nothing changes,
// and the files' modes alone stand in for another owner's. The group stays
// root's: give a test's files the same group bits as other bits.

#include <gtest/gtest.h>
#include <unistd.h>

namespace kp::test {

class AsAnotherUser {
public:
    AsAnotherUser() : root_(::geteuid() == 0) {
        if (root_ && ::seteuid(kNobody) != 0) ADD_FAILURE() << "cannot act as another user (seteuid)";
    }
    ~AsAnotherUser() {
        if (root_) {
            [[maybe_unused]] const int rc = ::seteuid(0);
        }
    }
    AsAnotherUser(const AsAnotherUser&) = delete;
    AsAnotherUser& operator=(const AsAnotherUser&) = delete;

private:
    static constexpr uid_t kNobody = 65534;
    bool root_;
};

}  // namespace kp::test
