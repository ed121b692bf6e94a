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
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <optional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kp::os {
namespace {

using Outcome = SingleInstance::Outcome;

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
        if (holder.state() != QProcess::NotRunning) {
            holder.kill();
            holder.waitForFinished();
        }
    }
    QString lockPath() const { return tmp.path() + QStringLiteral("/kp-lock.lock"); }
    QString name() const { return QStringLiteral("kp-lock"); }
    void writeLock(const QByteArray& text, mode_t mode) {
        test::writeBytes(lockPath(), text);
        ::chmod(QFile::encodeName(lockPath()).constData(), mode);
    }
    mode_t modeOf(const QString& path) const {
        struct stat st {};
        ::stat(QFile::encodeName(path).constData(), &st);
        return st.st_mode & 07777;
    }

    QTemporaryDir tmp;
    QProcess holder;
};

TEST_F(InstanceLock, AFreshFileIsReadableByAllWhateverTheUmask) {
    const mode_t old = ::umask(077);
    SingleInstance lock(name());
    ::umask(old);
    ASSERT_TRUE(lock.acquired()) << qPrintable(lock.refusal());
    EXPECT_EQ(modeOf(lockPath()), 0644u);
    EXPECT_EQ(test::readBytes(lockPath()), QByteArray::number(QCoreApplication::applicationPid()) + '\n');
}

TEST_F(InstanceLock, AFileLeftByADeadProcessIsTakenOver) {
    writeLock("999999\nkitchenprint\nold-host\n", 0644);
    SingleInstance lock(name());
    ASSERT_TRUE(lock.acquired()) << qPrintable(lock.refusal());
    EXPECT_EQ(test::readBytes(lockPath()), QByteArray::number(QCoreApplication::applicationPid()) + '\n');
}

TEST_F(InstanceLock, AnotherUsersReadableFileIsLockedAsItIs) {
    writeLock("4242\n", 0444);
    {
        test::AsAnotherUser other;
        SingleInstance lock(name());
        ASSERT_TRUE(lock.acquired()) << qPrintable(lock.refusal());
        // It locks: a second copy of that user is refused.
        SingleInstance second(name());
        EXPECT_EQ(second.outcome(), Outcome::OtherCopyRuns);
    }
    EXPECT_EQ(test::readBytes(lockPath()), QByteArray("4242\n"));
}

TEST_F(InstanceLock, LockFilesThatCannotServeEndTheStartWithTheirPath) {
    struct Case {
        const char* name;
        std::function<void()> plant;
        bool asOther;
        const char* says;
    };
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
            std::optional<test::AsAnotherUser> other;
            if (c.asOther) other.emplace();
            SingleInstance lock(name());
            EXPECT_EQ(lock.outcome(), Outcome::Failed);
            EXPECT_TRUE(lock.refusal().contains(lockPath())) << qPrintable(lock.refusal());
            EXPECT_TRUE(lock.refusal().contains(QString::fromUtf8(c.says))) << qPrintable(lock.refusal());
            EXPECT_FALSE(lock.refusal().contains(u'\n'));
        }
        ::chmod(QFile::encodeName(tmp.path()).constData(), 0755);
        QFile::remove(lockPath());
        QDir(lockPath()).removeRecursively();
    }
}

TEST_F(InstanceLock, AMissingLockFolderIsAFailureNamingIt) {
    qputenv("KITCHENPRINT_LOCK_DIR", (tmp.path() + QStringLiteral("/missing")).toLocal8Bit());
    SingleInstance lock(name());
    EXPECT_EQ(lock.outcome(), Outcome::Failed);
    EXPECT_TRUE(lock.refusal().contains(QStringLiteral("the folder %1/missing does not exist").arg(tmp.path())))
        << qPrintable(lock.refusal());
}

TEST_F(InstanceLock, ASecondCopyIsToldTheHoldersProcess) {
    SingleInstance first(name());
    ASSERT_TRUE(first.acquired());
    SingleInstance second(name());
    EXPECT_EQ(second.outcome(), Outcome::OtherCopyRuns);
    EXPECT_EQ(second.holder(), ::getpid());
    EXPECT_EQ(second.refusal(),
              QStringLiteral("another copy runs (process %1); lock %2").arg(::getpid()).arg(lockPath()));
}

TEST_F(InstanceLock, AHolderOfAnotherProgramIsNamed) {
    // flock(1) holds the lock itself ("-o": the command does not inherit it).
    holder.start(QStringLiteral("flock"), {QStringLiteral("-o"), lockPath(), QStringLiteral("sleep"), QStringLiteral("20")});
    ASSERT_TRUE(holder.waitForStarted());
    std::optional<SingleInstance> lock;
    for (int i = 0; i < 200; ++i) {
        lock.emplace(name());
        if (!lock->acquired()) break;
        lock.reset();  // flock has not taken it yet
        QThread::msleep(25);
    }
    ASSERT_TRUE(lock);
    EXPECT_EQ(lock->outcome(), Outcome::HeldByAnother);
    EXPECT_EQ(lock->holder(), holder.processId());
    EXPECT_TRUE(lock->refusal().contains(QStringLiteral("held by process %1 (flock)").arg(holder.processId())))
        << qPrintable(lock->refusal());
    EXPECT_TRUE(lock->refusal().contains(lockPath()));
}

TEST_F(InstanceLock, TheFileStaysWhenTheHolderEnds) {
    { SingleInstance first(name()); }
    EXPECT_TRUE(QFileInfo(lockPath()).isFile());
    SingleInstance again(name());
    EXPECT_TRUE(again.acquired());
}

}  // namespace
}  // namespace kp::os
