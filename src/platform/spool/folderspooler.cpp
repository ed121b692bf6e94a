#include "platform/spool/folderspooler.h"

#include "platform/core/error.h"
#include "platform/os/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <unistd.h>

namespace kp::spool {
namespace {

constexpr int kTitleBytes = 200;
constexpr int kNumberDigits = 6;

const QRegularExpression& jobNamePattern() {
    static const QRegularExpression re(QStringLiteral(R"(^(\d+)(?:_(.*))?\.(pdf|prn)$)"));
    return re;
}

// The longest prefix of `s` that fits in `bytes` UTF-8 bytes, never cutting
// a character.
QString cutUtf8(const QString& s, int bytes) {
    int used = 0;
    qsizetype i = 0;
    while (i < s.size()) {
        const qsizetype len = (s.at(i).isHighSurrogate() && i + 1 < s.size()) ? 2 : 1;
        const int n = static_cast<int>(QStringView(s).mid(i, len).toUtf8().size());
        if (used + n > bytes) break;
        used += n;
        i += len;
    }
    return s.left(i);
}

QStringList fileLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList out;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (!line.isEmpty()) out << line;
    }
    return out;
}

[[noreturn]] void fail(const QString& what) { throw Error(err::PrinterError, what); }

// The last job number, kept beside the jobs so numbering a job never lists
// the folder: decimal digits and a line end. A missing, cut or garbled
// record (or one with no number left after it) reads as -1.
constexpr char kLastNumberFile[] = ".lastjob";

int readLastNumber(const QString& folder) {
    QFile f(os::joinPath(folder, QLatin1String(kLastNumberFile)));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray text = f.read(32);
    if (!text.endsWith('\n')) return -1;
    const QByteArray digits = text.chopped(1);
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    bool ok = false;
    const int n = digits.toInt(&ok);
    return ok && n < std::numeric_limits<int>::max() ? n : -1;
}

// Written in place, unsynced: a record left cut or empty by a crash reads
// as unreadable, and the next job lists the folder instead.
bool writeLastNumber(const QString& folder, int number) {
    QFile f(os::joinPath(folder, QLatin1String(kLastNumberFile)));
    const QByteArray text = QByteArray::number(number) + '\n';
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size() && f.flush();
}

// The job files of a folder, in name order.
QStringList jobFiles(const QString& folder) {
    QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    files.removeIf([](const QString& file) { return !jobNamePattern().match(file).hasMatch(); });
    return files;
}

int highestJobNumber(const QString& folder) {
    int last = 0;
    for (const QString& file : jobFiles(folder)) last = std::max(last, jobNamePattern().match(file).captured(1).toInt());
    return last;
}

// The lock of one printer folder: an flock on the kept file ".jobs.lock",
// held while the object lives. It never depends on removing a file, so a
// folder that turned read-only during a job cannot leave it behind, and the
// kernel releases it with the descriptor, also when its holder dies.
class FolderLock {
public:
    explicit FolderLock(const QString& folder) {
        const QByteArray path = QFile::encodeName(os::joinPath(folder, QStringLiteral(".jobs.lock")));
        fd_ = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        // A lock file this user may not write still locks when read.
        if (fd_ < 0 && errno == EACCES) fd_ = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd_ < 0) {
            error_ = QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        int rc = 0;
        while ((rc = ::flock(fd_, LOCK_EX)) != 0 && errno == EINTR) {
        }
        if (rc != 0) {
            error_ = QString::fromLocal8Bit(std::strerror(errno));
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool locked() const { return fd_ >= 0; }
    QString error() const { return error_; }

private:
    int fd_ = -1;
    QString error_;
};

std::function<void()>& beforeJobWrite() {
    static std::function<void()> hook;
    return hook;
}

bool isNumber(const QString& s) {
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

}  // namespace

FolderSpooler::FolderSpooler(QString root) : root_(std::move(root)) {}

QStringList FolderSpooler::printers() const {
    QStringList names = QDir(root_).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Plain code-unit order: stable on every machine, whatever the locale.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseSensitive) < 0; });
    return names;
}

QString FolderSpooler::folderOf(const QString& printer) const {
    return isInstalled(printer) ? os::joinPath(root_, printer) : QString();
}

QString FolderSpooler::jobFileName(int number, const QString& title, const QString& extension) {
    QString name = QStringLiteral("%1").arg(number, kNumberDigits, 10, QLatin1Char('0'));
    if (!title.isEmpty()) name += u'_' + cutUtf8(os::safeFileName(title), kTitleBytes);
    return name + u'.' + extension;
}

std::optional<PrinterInfo> FolderSpooler::printerInfo(const QString& printer) const {
    const QString folder = folderOf(printer);
    if (folder.isEmpty()) return std::nullopt;
    PrinterInfo info;
    info.name = printer;
    info.deviceUri = QStringLiteral("file://") + QFileInfo(folder).absoluteFilePath();
    info.stateReasons = fileLines(os::joinPath(folder, QStringLiteral("status")));
    if (info.stateReasons.contains(QStringLiteral("paused"))) info.state = PrinterState::Stopped;
    else if (!jobs(printer).isEmpty()) info.state = PrinterState::Processing;
    return info;
}

QList<JobInfo> FolderSpooler::jobs(const QString& printer, WhichJobs which) const {
    const QString folder = folderOf(printer);
    if (folder.isEmpty()) return {};
    const QStringList queueLines = fileLines(os::joinPath(folder, QStringLiteral("queue")));
    const QSet<QString> queued(queueLines.begin(), queueLines.end());
    // Only the jobs the queue file names can be waiting: those named by file
    // are found without listing the folder; a job named by its number needs
    // the listing to learn its title.
    QStringList files;
    if (which == WhichJobs::All || std::any_of(queueLines.begin(), queueLines.end(), isNumber)) {
        files = jobFiles(folder);
    } else {
        for (const QString& line : queueLines)
            if (jobNamePattern().match(line).hasMatch() && QFileInfo::exists(os::joinPath(folder, line))) files << line;
        files.removeDuplicates();
        files.sort();
    }
    QList<JobInfo> out;
    for (const QString& file : files) {
        const auto m = jobNamePattern().match(file);
        JobInfo job;
        job.id = m.captured(1).toInt();
        job.title = m.captured(2);
        const bool waiting = queued.contains(file) || queued.contains(QString::number(job.id)) || queued.contains(m.captured(1));
        job.state = waiting ? JobState::Pending : JobState::Completed;
        if (which == WhichJobs::All || isActive(job.state)) out << job;
    }
    std::stable_sort(out.begin(), out.end(), [](const JobInfo& a, const JobInfo& b) { return a.id < b.id; });
    return out;
}

int FolderSpooler::submitDocument(const QString& printer, const QString& title, const QByteArray& pdf) {
    return submit(printer, title, pdf, QStringLiteral("pdf"));
}

int FolderSpooler::submitRaw(const QString& printer, const QString& title, const QByteArray& bytes) {
    return submit(printer, title, bytes, QStringLiteral("prn"));
}

int FolderSpooler::submit(const QString& printer, const QString& title, const QByteArray& bytes, const QString& extension) {
    const QString folder = folderOf(printer);
    if (folder.isEmpty()) fail(QStringLiteral("Printer \"%1\" is not installed").arg(printer));

    // One lock per printer folder, so two writers never draw the same number.
    const FolderLock lock(folder);
    if (!lock.locked()) fail(QStringLiteral("Cannot lock the folder of printer \"%1\": %2").arg(printer, lock.error()));
    int last = readLastNumber(folder);
    if (last < 0) last = highestJobNumber(folder);
    int number = last + 1;
    QString path = os::joinPath(folder, jobFileName(number, title, extension));
    // A record older than the jobs (put back by hand) never costs a job its file.
    if (QFileInfo::exists(path)) {
        number = std::max(last, highestJobNumber(folder)) + 1;
        path = os::joinPath(folder, jobFileName(number, title, extension));
    }
    // The number is taken before the job is written: a job that fails to
    // land leaves a gap, never a number drawn twice.
    if (!writeLastNumber(folder, number))
        fail(QStringLiteral("Cannot keep the job number of printer \"%1\"").arg(printer));

    if (beforeJobWrite()) beforeJobWrite()();
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        fail(QStringLiteral("Cannot write job %1 to printer \"%2\": %3").arg(number).arg(printer, out.errorString()));
    return number;
}

void FolderSpooler::setBeforeJobWriteForTesting(std::function<void()> hook) { beforeJobWrite() = std::move(hook); }

QString FolderSpooler::profileText(const QString& printer) const {
    const QString folder = folderOf(printer);
    if (folder.isEmpty()) return {};
    QFile f(os::joinPath(folder, QStringLiteral("profile")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace kp::spool
