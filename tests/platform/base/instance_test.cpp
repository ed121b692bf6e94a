// The single-instance lock: which lock files it takes over, which it refuses
// and what it says, and who holds a lock it cannot have.

#include "platform/os/instance.h"
#include "support/otheruser.h"
#include "support/testenv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kp::os {
namespace {

using Outcome = SingleInstance::Outcome;

// Gives each test its own lock folder through KITCHENPRINT_LOCK_DIR, so a SingleInstance built
// with name() works on the file lockPath() returns. Tests put a file, link or folder there first,
// or let the holder process lock it, and then look at the outcome and refusal text of a new
// SingleInstance.
class InstanceLock : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        // Searchable by another user, writable only by its owner.
        ::chmod(QFile::encodeName(tmp.path()).constData(), 0755);
        qputenv("KITCHENPRINT_LOCK_DIR", tmp.path().toLocal8Bit());
    }
    void TearDown() override {
        qunsetenv("KITCHENPRINT_LOCK_DIR");
        // A failed ASSERT leaves the test body early, so the holder may still run here. It is
        // killed and waited for before the fixture's members, and with them the folder, are
        // destroyed.
        if (holder.state() != QProcess::NotRunning) {
            holder.kill();
            holder.waitForFinished();
        }
    }
    QString lockPath() const { return tmp.path() + QStringLiteral("/kp-lock.lock"); }
    QString name() const { return QStringLiteral("kp-lock"); }
    // The mode is set after the bytes are written, so a mode such as 0000 does not hinder the
    // writing and the umask does not alter the result.
    void writeLock(const QByteArray& text, mode_t mode) {
        test::writeBytes(lockPath(), text);
        ::chmod(QFile::encodeName(lockPath()).constData(), mode);
    }
    mode_t modeOf(const QString& path) const {
        struct stat st {};
        ::stat(QFile::encodeName(path).constData(), &st);
        // Drops the file type and keeps the permission bits. If stat fails the structure stays
        // zeroed and the result is 0, which does not equal the 0644 a test expects.
        return st.st_mode & 07777;
    }

    // Waits until another process holds the lock file.
    bool waitUntilHeld() {
        QFile f(lockPath());
        // Up to 400 rounds with a pause of 25 ms, so about ten seconds at most. The loop also ends
        // when the holder does, since a process that has exited will not take the lock any more.
        for (int i = 0; i < 400 && holder.state() != QProcess::NotRunning; ++i) {
            if (f.exists() && f.open(QIODevice::ReadOnly)) {
                // LOCK_NB makes the attempt fail at once instead of waiting. An attempt that
                // succeeds owns the lock itself, so the file must be closed before the pause or
                // the holder would wait for this probe.
                const bool free = ::flock(f.handle(), LOCK_EX | LOCK_NB) == 0;
                f.close();  // lets go of it again
                if (!free) return true;
            }
            // Serves as the pause between attempts and also lets QProcess notice that the holder
            // has ended.
            holder.waitForFinished(25);
        }
        return false;
    }

    // Declared before holder and therefore destroyed after it, so the folder outlasts the process
    // object.
    QTemporaryDir tmp;
    QProcess holder;
};

TEST_F(InstanceLock, AFreshFileIsReadableByAllWhateverTheUmask) {
    // Under a umask of 077 a file created with mode 0644 ends up as 0600, which other users could
    // not open; the lock file has to be 0644 all the same. The old umask returns before the first
    // assertion, so a failure cannot carry it into later tests.
    const mode_t old = ::umask(077);
    SingleInstance lock(name());
    ::umask(old);
    ASSERT_TRUE(lock.acquired()) << qPrintable(lock.refusal());
    EXPECT_EQ(modeOf(lockPath()), 0644u);
    EXPECT_EQ(test::readBytes(lockPath()), QByteArray::number(QCoreApplication::applicationPid()) + '\n');
}

TEST_F(InstanceLock, AFileLeftByADeadProcessIsTakenOver) {
    // The text names a process, but nobody holds a flock on the file, so it is free. The new
    // content is shorter than this one, and the exact comparison below also shows that no old line
    // is left behind it.
    writeLock("999999\nkitchenprint\nold-host\n", 0644);
    SingleInstance lock(name());
    ASSERT_TRUE(lock.acquired()) << qPrintable(lock.refusal());
    EXPECT_EQ(test::readBytes(lockPath()), QByteArray::number(QCoreApplication::applicationPid()) + '\n');
}

// Root's file (a copy once run with sudo) serves every user, as it is.
TEST_F(InstanceLock, RootsStaleFileIsLockedThroughAReadOnlyDescriptor) {
    writeLock("4242\n", 0444);
    {
        // Declared first in the block and so destroyed last: both locks are released while the
        // process still acts as the other user.
        test::AsAnotherUser other;
        SingleInstance lock(name());
        ASSERT_TRUE(lock.acquired()) << qPrintable(lock.refusal());
        // It locks: a second copy of that user is refused.
        SingleInstance second(name());
        EXPECT_EQ(second.outcome(), Outcome::OtherCopyRuns);
    }
    // The old text is still there: with read permission alone the other user can lock the file but
    // not write a process number into it.
    EXPECT_EQ(test::readBytes(lockPath()), QByteArray("4242\n"));
}

TEST_F(InstanceLock, LockFilesThatCannotServeEndTheStartWithTheirPath) {
    struct Case {
        const char* name;
        // Puts the obstacle at lockPath() before the lock is tried.
        std::function<void()> plant;
        // Tries the lock as the other user. Root passes over permission bits, so the two cases
        // that rest on a file mode or a folder mode would not fail for root.
        bool asOther;
        const char* says;
    };
    // A link is refused whether its target exists or not, so a usable file behind it does not
    // help. The folder and the FIFO exist under the right name but are no plain files.
    const std::vector<Case> cases = {
        {"a folder", [this] { QDir().mkpath(lockPath()); }, false, "is a folder"},
        {"a link to a file",
         [this] {
             test::writeBytes(tmp.path() + QStringLiteral("/target"), "");
             QFile::link(tmp.path() + QStringLiteral("/target"), lockPath());
         },
         false, "is a symbolic link"},
        {"a dangling link",
         [this] { QFile::link(tmp.path() + QStringLiteral("/nowhere"), lockPath()); }, false,
         "is a symbolic link"},
        {"a FIFO", [this] { ::mkfifo(QFile::encodeName(lockPath()).constData(), 0666); }, false,
         "is a FIFO"},
        {"another user's file it cannot read", [this] { writeLock("1\n", 0000); }, true,
         "cannot open the lock"},
        {"no file in a folder it may not write",
         [this] { ::chmod(QFile::encodeName(tmp.path()).constData(), 0555); }, true, "is not writable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.plant();
        {
            // The identity changes when a case asks for it and returns at the end of this block,
            // because the clean-up below needs the rights of the folder's owner.
            std::optional<test::AsAnotherUser> other;
            if (c.asOther) other.emplace();
            SingleInstance lock(name());
            EXPECT_EQ(lock.outcome(), Outcome::Failed);
            EXPECT_TRUE(lock.refusal().contains(lockPath())) << qPrintable(lock.refusal());
            EXPECT_TRUE(lock.refusal().contains(QString::fromUtf8(c.says))) << qPrintable(lock.refusal());
            // A refusal has to fit on one line.
            EXPECT_FALSE(lock.refusal().contains(u'\n'));
        }
        ::chmod(QFile::encodeName(tmp.path()).constData(), 0755);
        // Clears the path for the next case, after the folder is writable again. QFile::remove
        // takes a file, a FIFO or the link itself, not its target; a folder is left to
        // removeRecursively.
        QFile::remove(lockPath());
        QDir(lockPath()).removeRecursively();
    }
}

TEST_F(InstanceLock, AMissingLockFolderIsAFailureNamingIt) {
    // Replaces the folder SetUp chose with one that was not created. TearDown unsets the variable
    // whichever value it holds.
    qputenv("KITCHENPRINT_LOCK_DIR", (tmp.path() + QStringLiteral("/missing")).toLocal8Bit());
    SingleInstance lock(name());
    EXPECT_EQ(lock.outcome(), Outcome::Failed);
    EXPECT_TRUE(lock.refusal().contains(QStringLiteral("the folder %1/missing does not exist").arg(tmp.path())))
        << qPrintable(lock.refusal());
}

TEST_F(InstanceLock, ASecondCopyIsToldTheHoldersProcess) {
    SingleInstance first(name());
    ASSERT_TRUE(first.acquired());
    // A flock belongs to the open file description and not to the process, so a second open in the
    // same process conflicts just as one in another process would. The holder reported is
    // therefore this very process.
    SingleInstance second(name());
    EXPECT_EQ(second.outcome(), Outcome::OtherCopyRuns);
    EXPECT_EQ(second.holder(), ::getpid());
    EXPECT_EQ(second.refusal(),
              QStringLiteral("another copy runs (process %1); lock %2").arg(::getpid()).arg(lockPath()));
}

// Who holds the lock, and whose file it is, decide between "another copy
// runs" and a failed start. The holders are copies of flock(1): one at the
// path this copy takes for its own program's file, one elsewhere under the
// same name.
TEST_F(InstanceLock, OnlyThisProgramOfThisUserOrRootIsAnotherCopy) {
    if (::geteuid() != 0) {
        FAIL() << "the holders of another user need the tests to run as root";
    }
    const QString flock = QStandardPaths::findExecutable(QStringLiteral("flock"));
    ASSERT_FALSE(flock.isEmpty());
    // This path is later handed to SingleInstance as its own program's file. The impostor has the
    // same file name in another folder, so a check by name alone would take it for a copy of this
    // program.
    const QString ours = tmp.path() + QStringLiteral("/bin/kp-lock");
    const QString impostor = tmp.path() + QStringLiteral("/other/kp-lock");
    QDir().mkpath(tmp.path() + QStringLiteral("/bin"));
    QDir().mkpath(tmp.path() + QStringLiteral("/other"));
    // The impostor is copied once for all cases, while the file at ours is copied anew in each
    // round because the upgrade case replaces it.
    ASSERT_TRUE(QFile::copy(flock, impostor));

    enum class Run { Nothing, Ours, Impostor };
    struct Case {
        const char* name;
        Run holder;
        bool holderIsOther;  // the holder runs as the other user
        bool fileIsOthers;   // the lock file belongs to the other user
        bool lockerIsOther;  // this copy runs as the other user
        bool upgrade;        // our program's file is replaced while the holder runs
        Outcome outcome;
        QString says;        // %1: the holder's process
        // Text the refusal must not contain, so that a failed start is not reported as a running
        // copy, nor a running copy as a foreign holder.
        const char* never;
    };
    // Filled in two steps. The four-argument arg() replaces its places in one pass, so the "%1"
    // passed for the process survives as text, and the loop puts the number there once the holder
    // runs.
    const QString notOurs = QStringLiteral("%1 is held by process %2 (%3, owner %4), not by this program run by root");
    // Two things vary: who owns the lock file, and who holds it. A file of the other user fails
    // the start in both of its cases, and the advice to remove it appears when nothing holds it.
    // With a file of root, the holder must run the program at ours as this user or root to count
    // as another copy. Where its executable cannot be read, the outcome is HeldByAnother and the
    // text gives the process name instead of a path.
    const std::vector<Case> cases = {
        {"another program of another user named like ours", Run::Impostor, true, false, false, false,
         Outcome::HeldByAnother, notOurs.arg(lockPath(), QStringLiteral("%1"), impostor, QStringLiteral("nobody")),
         "another copy"},
        {"this program run by another user", Run::Ours, true, false, false, false, Outcome::HeldByAnother,
         notOurs.arg(lockPath(), QStringLiteral("%1"), ours, QStringLiteral("nobody")), "another copy"},
        {"root's copy, whose executable this user cannot read", Run::Ours, false, false, true, false,
         Outcome::HeldByAnother,
         QStringLiteral("held by process %1 (kp-lock, executable not readable, owner root), not by this program run "
                        "by nobody or root"),
         "another copy"},
        {"another user's file held by a running copy", Run::Ours, false, true, false, false, Outcome::Failed,
         QStringLiteral("the lock %1 belongs to nobody, not to root, and process %2 (%3, owner root) holds it")
             .arg(lockPath(), QStringLiteral("%1"), ours),
         "remove it"},
        {"another user's file that nothing holds", Run::Nothing, false, true, false, false, Outcome::Failed,
         QStringLiteral("the lock %1 belongs to nobody, not to root; remove it").arg(lockPath()), "held"},
        {"a copy of the old file of our path, replaced by an upgrade", Run::Ours, false, false, false, true,
         Outcome::OtherCopyRuns, QStringLiteral("another copy runs (process %1); lock ") + lockPath(), "held"},
        {"a second copy", Run::Ours, false, false, false, false, Outcome::OtherCopyRuns,
         QStringLiteral("another copy runs (process %1); lock ") + lockPath(), "held"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(ours);
        ASSERT_TRUE(QFile::copy(flock, ours));
        writeLock("", 0644);
        if (c.fileIsOthers) {
            ASSERT_EQ(::chown(QFile::encodeName(lockPath()).constData(), test::kOtherUser, test::kOtherUser), 0);
        }
        if (c.holder != Run::Nothing) {
            if (c.holderIsOther) {
                ASSERT_TRUE(test::runAsAnotherUser(holder));
            } else {
                // The QProcess object is reused from case to case, so a modifier set for an
                // earlier holder has to be cleared, or this one would start with it too.
                holder.setChildProcessModifier({});
            }
            // "-o": the command does not inherit the lock; flock itself holds it.
            holder.start(c.holder == Run::Ours ? ours : impostor,
                         {QStringLiteral("-o"), lockPath(), QStringLiteral("sleep"), QStringLiteral("30")});
            // The process starts asynchronously. Without this wait the SingleInstance below could
            // take the lock before the holder does, and the case would test nothing.
            ASSERT_TRUE(waitUntilHeld()) << qPrintable(QString::fromLocal8Bit(holder.readAllStandardError()));
        }
        if (c.upgrade) {
            // The running holder keeps executing the removed file while a different one now stands
            // at the same path. It must still count as a copy of this program, as after an upgrade
            // in place.
            ASSERT_TRUE(QFile::remove(ours));
            ASSERT_TRUE(QFile::copy(flock, ours));
        }
        {
            std::optional<test::AsAnotherUser> other;
            if (c.lockerIsOther) other.emplace();
            // The second argument names the file to take for this program's own, in place of the
            // test binary.
            SingleInstance lock(name(), ours);
            // The row without a holder has no place left for a number; arg() would warn about the
            // missing marker, so its text is used as it is.
            const QString says = c.says.contains(QStringLiteral("%1")) ? c.says.arg(holder.processId()) : c.says;
            EXPECT_EQ(lock.outcome(), c.outcome) << qPrintable(lock.refusal());
            EXPECT_TRUE(lock.refusal().contains(says)) << qPrintable(lock.refusal()) << "\nnot: " << qPrintable(says);
            EXPECT_FALSE(lock.refusal().contains(QString::fromUtf8(c.never))) << qPrintable(lock.refusal());
            EXPECT_FALSE(lock.refusal().contains(u'\n'));
        }
        // The end of flock releases the lock before the next round. Killing that one process is
        // enough, because with "-o" the sleep it started does not keep the lock open.
        if (holder.state() != QProcess::NotRunning) {
            holder.kill();
            holder.waitForFinished();
        }
        QFile::remove(lockPath());
    }
}

TEST_F(InstanceLock, TheFileStaysWhenTheHolderEnds) {
    { SingleInstance first(name()); }
    // A file without a holder does not block the next start. Removing it on release could let two
    // copies hold locks on different files that had the same path one after the other.
    EXPECT_TRUE(QFileInfo(lockPath()).isFile());
    SingleInstance again(name());
    EXPECT_TRUE(again.acquired());
}

}  // namespace
}  // namespace kp::os
