#include "platform/os/instance.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace kp::os {
namespace {

// A lock that a process is letting go of between our try and our look at
// /proc/locks: tried again a few times before the holder counts as unknown.
constexpr int kLockTries = 3;

QString errorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QString ownerName(uid_t uid) {
    if (const passwd* pw = getpwuid(uid); pw && pw->pw_name) return QString::fromLocal8Bit(pw->pw_name);
    return QStringLiteral("uid %1").arg(uid);
}

QString kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return QStringLiteral("a folder");
    if (S_ISLNK(mode)) return QStringLiteral("a symbolic link");
    if (S_ISFIFO(mode)) return QStringLiteral("a FIFO");
    if (S_ISSOCK(mode)) return QStringLiteral("a socket");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("a device");
    return QStringLiteral("not a regular file");
}

// Why `path` could not be opened (`error` from the last open), told from
// what lies at the path and in its folder.
QString openFailure(const QString& path, int error) {
    const QByteArray p = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(p.constData(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            return QStringLiteral("the lock %1 is %2 (owner %3), not a lock file; remove it")
                .arg(path, kindOf(st.st_mode), ownerName(st.st_uid));
        return QStringLiteral("cannot open the lock %1 (owner %2): %3").arg(path, ownerName(st.st_uid), errorText(error));
    }
    const QString folder = QFileInfo(path).absolutePath();
    struct stat dir {};
    if (::stat(QFile::encodeName(folder).constData(), &dir) != 0 || !S_ISDIR(dir.st_mode))
        return QStringLiteral("cannot create the lock %1: the folder %2 does not exist").arg(path, folder);
    if (error == EACCES || error == EPERM || error == EROFS)
        return QStringLiteral("cannot create the lock %1: the folder %2 (owner %3) is not writable")
            .arg(path, folder, ownerName(dir.st_uid));
    return QStringLiteral("cannot create the lock %1: %2").arg(path, errorText(error));
}

// The process holding an flock on the file (device, inode), from the
// kernel's table of locks; a process waiting for it ("->") holds nothing.
std::optional<pid_t> flockHolder(dev_t dev, ino_t ino) {
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly)) return std::nullopt;
    const QList<QByteArray> lines = locks.readAll().split('\n');
    for (const QByteArray& line : lines) {
        const QList<QByteArray> f = line.simplified().split(' ');
        // "1: FLOCK ADVISORY WRITE <pid> <major>:<minor>:<inode> <start> <end>"
        if (f.size() < 6 || f[1] != "FLOCK") continue;
        const QList<QByteArray> id = f[5].split(':');
        if (id.size() != 3) continue;
        bool ok[4] = {};
        const uint major = id[0].toUInt(&ok[0], 16);
        const uint minor = id[1].toUInt(&ok[1], 16);
        const qulonglong inode = id[2].toULongLong(&ok[2]);
        const long pid = f[4].toLong(&ok[3]);
        if (!ok[0] || !ok[1] || !ok[2] || !ok[3]) continue;
        if (major == ::major(dev) && minor == ::minor(dev) && inode == ino) return static_cast<pid_t>(pid);
    }
    return std::nullopt;
}

// What the kernel tells of the process holding the lock.
struct Holder {
    pid_t pid = 0;
    QString executable;          // the link's text, " (deleted)" kept; "" when not readable
    QString shortName;           // the kernel's short name of the program
    std::optional<uid_t> owner;  // its effective user; none once it has ended
};

QString readLink(const QString& path) {
    char buf[4096];
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), buf, sizeof buf);
    if (n <= 0 || n >= static_cast<ssize_t>(sizeof buf)) return {};
    return QFile::decodeName(QByteArray(buf, static_cast<int>(n)));
}

// The effective user from the "Uid:" line (real, effective, saved, file
// system), which every process may read of every other.
std::optional<uid_t> processOwner(pid_t pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return std::nullopt;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith("Uid:")) continue;
        const QList<QByteArray> ids = line.mid(4).simplified().split(' ');
        bool ok = false;
        const uint uid = ids.value(1).toUInt(&ok);
        if (ok) return static_cast<uid_t>(uid);
    }
    return std::nullopt;
}

Holder describe(pid_t pid) {
    Holder h;
    h.pid = pid;
    // Another user's executable is readable only to root.
    h.executable = readLink(QStringLiteral("/proc/%1/exe").arg(pid));
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (comm.open(QIODevice::ReadOnly)) h.shortName = QString::fromLocal8Bit(comm.readAll()).trimmed();
    h.owner = processOwner(pid);
    return h;
}

// "process 42 (/usr/bin/x, owner bob)": the program as far as this user
// may know it.
QString described(const Holder& h) {
    QString program = h.executable;
    if (program.isEmpty())
        program = h.shortName.isEmpty() ? QStringLiteral("program unknown")
                                        : h.shortName + QStringLiteral(", executable not readable");
    return QStringLiteral("process %1 (%2, owner %3)")
        .arg(h.pid)
        .arg(program, h.owner ? ownerName(*h.owner) : QStringLiteral("unknown"));
}

bool trustedOwner(uid_t uid) { return uid == ::geteuid() || uid == 0; }

// Whom a lock may belong to: the service's own user or root.
QString trustedOwners() {
    return ::geteuid() == 0 ? QStringLiteral("root") : ownerName(::geteuid()) + QStringLiteral(" or root");
}

// A copy of this program: its executable is our own file, or, once an
// upgrade replaced the file, the same path marked deleted; and it runs as
// this user or root. A name proves nothing (any user may name a program
// so), and an executable this user may not read proves nothing either.
bool isThisProgram(const Holder& h, const QString& ownExecutable) {
    if (h.pid == ::getpid()) return true;
    if (!h.owner || !trustedOwner(*h.owner) || h.executable.isEmpty()) return false;
    if (h.executable == ownExecutable + QStringLiteral(" (deleted)")) return true;
    struct stat theirs {}, ours {};
    return ::stat(QFile::encodeName(QStringLiteral("/proc/%1/exe").arg(h.pid)).constData(), &theirs) == 0 &&
           ::stat(QFile::encodeName(ownExecutable).constData(), &ours) == 0 && theirs.st_dev == ours.st_dev &&
           theirs.st_ino == ours.st_ino;
}

}  // namespace

QString lockFolder() {
    const QString forTests = qEnvironmentVariable("KITCHENPRINT_LOCK_DIR");
    if (!forTests.isEmpty()) return forTests;
    return QFileInfo(QStringLiteral("/run/lock")).isDir() ? QStringLiteral("/run/lock") : QStringLiteral("/tmp");
}

SingleInstance::SingleInstance(const QString& name, const QString& ownExecutable)
    : path_(lockFolder() + u'/' + name + QStringLiteral(".lock")) {
    const QByteArray p = QFile::encodeName(path_);
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    // A file made here gets its mode whatever the umask, so that another
    // user's copy can still open it to lock it.
    int fd = ::open(p.constData(), O_RDWR | O_CREAT | O_EXCL | kFlags, 0644);
    const bool created = fd >= 0;
    if (!created && errno == EEXIST) fd = ::open(p.constData(), O_RDWR | O_CREAT | kFlags, 0644);
    bool writable = true;
    int error = errno;
    if (fd < 0 && error == EACCES) {
        // Another user's file: a read-only descriptor locks it as well. No
        // file at all: the folder refused to take one.
        fd = ::open(p.constData(), O_RDONLY | kFlags);
        if (fd < 0 && errno != ENOENT) error = errno;
        writable = false;
    }
    if (fd < 0) {
        fail(openFailure(path_, error));
        return;
    }
    fd_ = fd;
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        fail(QStringLiteral("cannot open the lock %1: %2").arg(path_, errorText(errno)));
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        fail(QStringLiteral("the lock %1 is %2 (owner %3), not a lock file; remove it")
                 .arg(path_, kindOf(st.st_mode), ownerName(st.st_uid)));
        return;
    }
    if (created) ::fchmod(fd_, 0644);
    // Anyone may plant a file in the shared lock folder before the first
    // start, and may remove their own file under a running copy, after which
    // the next start would lock a new file and run a second copy. Only the
    // service's own user's file and root's (a copy run with sudo) serve.
    const bool foreign = !trustedOwner(st.st_uid);
    const QString ownExe = ownExecutable.isEmpty() ? readLink(QStringLiteral("/proc/self/exe")) : ownExecutable;
    for (int attempt = 0; attempt < kLockTries; ++attempt) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            if (!foreign) {
                take(writable);
                return;
            }
            ::flock(fd_, LOCK_UN);
            fail(QStringLiteral("the lock %1 belongs to %2, not to %3; remove it")
                     .arg(path_, ownerName(st.st_uid), trustedOwners()));
            return;
        }
        if (errno != EWOULDBLOCK) {
            fail(QStringLiteral("cannot lock %1: %2").arg(path_, errorText(errno)));
            return;
        }
        const std::optional<pid_t> pid = flockHolder(st.st_dev, st.st_ino);
        if (!pid) continue;
        const Holder h = describe(*pid);
        if (!h.owner && attempt + 1 < kLockTries) continue;  // it has just ended
        holder_ = h.pid;
        if (foreign) {
            // Removing it now would let a second copy run beside its holder.
            fail(QStringLiteral("the lock %1 belongs to %2, not to %3, and %4 holds it")
                     .arg(path_, ownerName(st.st_uid), trustedOwners(), described(h)));
        } else if (isThisProgram(h, ownExe)) {
            outcome_ = Outcome::OtherCopyRuns;
            refusal_ = QStringLiteral("another copy runs (process %1); lock %2").arg(holder_).arg(path_);
        } else {
            outcome_ = Outcome::HeldByAnother;
            refusal_ = QStringLiteral("the lock %1 is held by %2, not by this program run by %3")
                           .arg(path_, described(h), trustedOwners());
        }
        return;
    }
    fail(QStringLiteral("the lock %1 is held by a process that /proc/locks does not show").arg(path_));
}

SingleInstance::~SingleInstance() {
    if (fd_ >= 0) ::close(fd_);
}

void SingleInstance::take(bool writable) {
    outcome_ = Outcome::Acquired;
    refusal_.clear();
    // For whoever looks: the holder's process id. Nothing reads it back; the
    // holder is asked of the kernel. Another user's file keeps its text.
    if (!writable || ::ftruncate(fd_, 0) != 0) return;
    const QByteArray text = QByteArray::number(static_cast<qint64>(::getpid())) + '\n';
    [[maybe_unused]] const ssize_t n = ::pwrite(fd_, text.constData(), text.size(), 0);
}

}  // namespace kp::os
