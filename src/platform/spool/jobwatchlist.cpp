/*
 * Holds the job lists in memory and mirrors them to one JSON file, with document copies kept under
 * their digest in a folder beside it. load fills the lists from a wholly valid file or leaves them
 * empty; a later change edits a list and ends in saveOrWarn, which rewrites the whole file or,
 * inside a Batch, notes that a write is due. Entries with the same digest share one copy, so
 * forgetDocument must run after the list has changed. setPath comes before load; an empty path
 * keeps all of this off the disk.
 */
#include "platform/spool/jobwatchlist.h"

#include "platform/core/textlogsink.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace kp::spool {
namespace {

constexpr int kVersion = 1;
// The largest int, so an id that passes numberOf fits the cast to int in watchedOf and cutOf.
constexpr qint64 kMaxId = (qint64(1) << 31) - 1;

// Lower case only, as toHex() writes it and document() compares it. The digest becomes a file name
// in documentPath, so an entry holding a slash must not pass.
bool isDigest(const QByteArray& d) {
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    return hex.match(QString::fromLatin1(d)).hasMatch();
}

// The rename that replaces a file is durable only once its folder is.
void syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Written beside `path`, flushed to the disk and renamed over it.
bool writeDurably(const QString& path, const QByteArray& bytes, QString& why) {
    QSaveFile f(path);
    // A short write counts as a failure too; without a commit QSaveFile drops its temporary file
    // and the old `path` stays.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        why = f.errorString();
        return false;
    }
    syncFolder(QFileInfo(path).absolutePath());
    return true;
}

// Thrown by the readers below and caught in load, which then rejects the whole file.
struct Malformed {};

// The list and its documents are used only as the program writes them: a
// regular file of the service's own user (not a link, a pipe or a device),
// of a size a list or a print document has.
bool ownRegularFile(const QString& path, qint64 maxBytes) {
    // isFile() follows links, so a link to a regular file would pass without the isSymLink() test.
    const QFileInfo info(path);
    return info.exists() && !info.isSymLink() && info.isFile() && info.ownerId() == ::getuid() && info.size() <= maxBytes;
}
constexpr qint64 kMaxList = 8 * 1024 * 1024;
constexpr qint64 kMaxDocument = 256 * 1024 * 1024;

QJsonObject objectOf(const QJsonValue& v) {
    if (!v.isObject()) throw Malformed{};
    return v.toObject();
}
QString textOf(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isString()) throw Malformed{};
    return v.toString();
}
qint64 numberOf(const QJsonObject& o, const char* key, qint64 low, qint64 high) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isDouble()) throw Malformed{};
    const double d = v.toDouble();
    // The range is tested before the cast, since casting a double beyond qint64 is undefined. The
    // cast back then refuses fractions: 2.5 becomes 2, which differs. Bounds up to 2^50 are exact
    // in a double.
    if (d < static_cast<double>(low) || d > static_cast<double>(high) || d != static_cast<double>(static_cast<qint64>(d)))
        throw Malformed{};
    return static_cast<qint64>(d);
}
bool flagOf(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    // A missing flag reads as false, while a missing text or number is malformed.
    if (v.isUndefined()) return false;
    if (!v.isBool()) throw Malformed{};
    return v.toBool();
}
QString queueOf(const QJsonObject& o) {
    QString q = textOf(o, "queue");
    if (q.isEmpty()) throw Malformed{};
    return q;
}

// The keys must stay those watchedOf reads, or the next load sets the whole list aside.
QJsonObject toJson(const WatchedJob& j) {
    return {{QStringLiteral("queue"), j.printer},       {QStringLiteral("id"), j.id},
            {QStringLiteral("title"), j.title},         {QStringLiteral("user"), j.user},
            {QStringLiteral("digest"), QString::fromLatin1(j.digest)},
            {QStringLiteral("size"), j.size},           {QStringLiteral("raw"), j.raw},
            {QStringLiteral("piece"), j.piece},         {QStringLiteral("since"), j.sinceMs},
            {QStringLiteral("cancelled"), j.cancelled}, {QStringLiteral("notFound"), j.notFound},
            {QStringLiteral("cut"), j.cut}};
}

WatchedJob watchedOf(const QJsonObject& o) {
    WatchedJob j;
    j.printer = queueOf(o);
    j.id = static_cast<int>(numberOf(o, "id", 1, kMaxId));
    j.title = textOf(o, "title");
    j.user = textOf(o, "user");
    j.digest = textOf(o, "digest").toLatin1();
    j.size = numberOf(o, "size", 0, qint64(1) << 40);
    j.raw = flagOf(o, "raw");
    j.piece = textOf(o, "piece");
    j.sinceMs = numberOf(o, "since", 0, qint64(1) << 50);
    j.cancelled = flagOf(o, "cancelled");
    j.notFound = flagOf(o, "notFound");
    j.cut = flagOf(o, "cut");
    if (!j.digest.isEmpty() && !isDigest(j.digest)) throw Malformed{};
    // Only a cancelled job may lack a digest: any other may have to be printed again from its
    // document.
    if (j.digest.isEmpty() && !j.cancelled) throw Malformed{};
    return j;
}

CutJob cutOf(const QJsonObject& o) {
    CutJob c;
    c.printer = queueOf(o);
    c.id = static_cast<int>(numberOf(o, "id", 1, kMaxId));
    c.title = textOf(o, "title");
    c.stage = static_cast<CutStage>(numberOf(o, "stage", 0, 2));
    c.size = numberOf(o, "size", -1, qint64(1) << 40);
    return c;
}

}  // namespace

void JobWatchList::setPath(const QString& path) { path_ = path; }

// "/x/jobs.json" and digest "ab…" give "/x/jobs/ab….job".
QString JobWatchList::documentPath(const QByteArray& digest) const {
    QString base = path_;
    if (base.endsWith(QStringLiteral(".json"))) base.chop(5);
    return base + u'/' + QString::fromLatin1(digest) + QStringLiteral(".job");
}

bool JobWatchList::load(QString& why) {
    jobs_.clear();
    lost_.clear();
    cut_.clear();
    creates_.clear();
    // No file means an empty list: save removes the file once nothing is left to keep.
    if (path_.isEmpty() || !QFileInfo::exists(path_)) return true;
    QFile f(path_);
    try {
        if (!ownRegularFile(path_, kMaxList)) {
            why = QStringLiteral("not a regular file of the service's own user of at most 8 MB");
            throw Malformed{};
        }
        if (!f.open(QIODevice::ReadOnly)) {
            why = f.errorString();
            throw Malformed{};
        }
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &error);
        f.close();
        if (!doc.isObject()) throw Malformed{};
        const QJsonObject root = doc.object();
        if (numberOf(root, "version", kVersion, kVersion) != kVersion) throw Malformed{};
        // Filled apart from the members, so a bad entry near the end leaves the lists cleared, not
        // half loaded.
        QList<WatchedJob> jobs, lost;
        QList<CutJob> cut;
        QList<UnansweredCreate> creates;
        for (const QJsonValue& v : root.value(QStringLiteral("jobs")).toArray()) jobs << watchedOf(objectOf(v));
        for (const QJsonValue& v : root.value(QStringLiteral("lost")).toArray()) {
            lost << watchedOf(objectOf(v));
            // Stricter than watchedOf: a lost job needs its document even when it is flagged as
            // cancelled.
            if (lost.back().digest.isEmpty()) throw Malformed{};
        }
        for (const QJsonValue& v : root.value(QStringLiteral("cutJobs")).toArray()) cut << cutOf(objectOf(v));
        for (const QJsonValue& v : root.value(QStringLiteral("creates")).toArray()) {
            const QJsonObject o = objectOf(v);
            creates << UnansweredCreate{queueOf(o), textOf(o, "title")};
        }
        jobs_ = std::move(jobs);
        lost_ = std::move(lost);
        cut_ = std::move(cut);
        creates_ = std::move(creates);
        return true;
    } catch (const Malformed&) {
        if (why.isEmpty()) why = QStringLiteral("not a list of watched jobs");
        const QString aside =
            path_ + u'.' + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmsszzz")) + QStringLiteral(".bad");
        // Moved away so that the next save does not overwrite the unreadable list.
        QFile::rename(path_, aside);
        return false;
    }
}

// The document is written before the list that names it, so a crash in between leaves at most an
// unused copy. An existing file of the same digest is reused. If the copy cannot be written the
// job is still watched, but document() will find nothing to print again.
void JobWatchList::accepted(WatchedJob job, const QByteArray& document) {
    if (!path_.isEmpty()) {
        const QString doc = documentPath(job.digest);
        QString why;
        QDir().mkpath(QFileInfo(doc).absolutePath());
        if (!QFileInfo::exists(doc) && !writeDurably(doc, document, why))
            toTextLog(QStringLiteral("列印工作的文件無法保存, 列印伺服器遺失時無法重印:") + doc + QStringLiteral(", 原因:") + why);
    }
    update(job);
}

void JobWatchList::cancelled(const QString& printer, int id, const QString& title, qint64 nowMs) {
    const auto it = find(printer, id);
    // Starting from the present entry keeps its user, digest and size, and so its document. A job
    // not watched before gets an empty digest, which watchedOf accepts because `cancelled` is set.
    WatchedJob job = it == jobs_.end() ? WatchedJob{} : *it;
    job.printer = printer;
    job.id = id;
    job.title = title;
    job.sinceMs = nowMs;
    job.cancelled = true;
    job.notFound = job.cut = false;
    update(job);
}

QList<WatchedJob>::iterator JobWatchList::find(const QString& printer, int id) {
    return std::find_if(jobs_.begin(), jobs_.end(), [&](const WatchedJob& j) { return j.printer == printer && j.id == id; });
}

void JobWatchList::update(const WatchedJob& job) {
    const auto it = find(job.printer, job.id);
    if (it == jobs_.end()) {
        jobs_ << job;
    } else {
        // Kept before the overwrite and checked after it: with an unchanged digest the new entry
        // itself still counts as a user and the file stays; with a changed one the old copy goes
        // unless another entry needs it.
        const QByteArray old = it->digest;
        *it = job;
        forgetDocument(old);
    }
    saveOrWarn();
}

void JobWatchList::drop(const QString& printer, int id) {
    const auto it = find(printer, id);
    if (it == jobs_.end()) return;
    // Copied because erase ends the iterator. The erase must precede forgetDocument, which would
    // otherwise find this entry and keep the file.
    const QByteArray digest = it->digest;
    jobs_.erase(it);
    forgetDocument(digest);
    saveOrWarn();
}

// The document stays, since forgetDocument also looks through lost_. With the entry out of jobs_,
// a new job given the same id gets an entry of its own.
void JobWatchList::markLost(const QString& printer, int id) {
    const auto it = find(printer, id);
    if (it == jobs_.end()) return;
    WatchedJob job = *it;
    jobs_.erase(it);
    job.notFound = false;
    lost_ << job;
    saveOrWarn();
}

// The time is part of the match because ids are reused: two lost jobs of one queue may both be
// number 12. `job` may be an element of lost_ itself, so it is not read after the erase.
void JobWatchList::forgetLost(const WatchedJob& job) {
    const auto it = std::find_if(lost_.begin(), lost_.end(), [&](const WatchedJob& j) {
        return j.printer == job.printer && j.id == job.id && j.sinceMs == job.sinceMs;
    });
    if (it == lost_.end()) return;
    const QByteArray digest = it->digest;
    lost_.erase(it);
    forgetDocument(digest);
    saveOrWarn();
}

// If jobs 7 and 8 were sent the same bytes, dropping 7 leaves the file and dropping 8 removes it.
void JobWatchList::forgetDocument(const QByteArray& digest) {
    if (digest.isEmpty() || path_.isEmpty()) return;
    const auto uses = [&](const WatchedJob& j) { return j.digest == digest; };
    if (std::any_of(jobs_.begin(), jobs_.end(), uses) || std::any_of(lost_.begin(), lost_.end(), uses)) return;
    QFile::remove(documentPath(digest));
}

QByteArray JobWatchList::document(const WatchedJob& job) const {
    // The digest is checked before a path is built from it. Each failure here gives the same empty
    // result as a missing file.
    if (path_.isEmpty() || !isDigest(job.digest) || !ownRegularFile(documentPath(job.digest), kMaxDocument)) return {};
    QFile f(documentPath(job.digest));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = f.readAll();
    // Only the document sent prints again.
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() == job.digest ? bytes : QByteArray();
}

void JobWatchList::setCutJobs(const QList<CutJob>& jobs) {
    // An unchanged list costs no disk write.
    if (jobs == cut_) return;
    cut_ = jobs;
    saveOrWarn();
}

void JobWatchList::setCreates(const QList<UnansweredCreate>& jobs) {
    if (jobs == creates_) return;
    creates_ = jobs;
    saveOrWarn();
}

bool JobWatchList::save(QString& why) {
    if (path_.isEmpty()) return true;
    if (empty()) {
        if (QFileInfo::exists(path_) && !QFile::remove(path_)) {
            why = QStringLiteral("cannot remove");
            return false;
        }
        return true;
    }
    QJsonArray jobs, lost, cut, creates;
    for (const WatchedJob& j : jobs_) jobs << toJson(j);
    for (const WatchedJob& j : lost_) lost << toJson(j);
    for (const CutJob& c : cut_)
        cut << QJsonObject{{QStringLiteral("queue"), c.printer},
                           {QStringLiteral("id"), c.id},
                           {QStringLiteral("title"), c.title},
                           {QStringLiteral("stage"), static_cast<int>(c.stage)},
                           {QStringLiteral("size"), c.size}};
    for (const UnansweredCreate& c : creates_)
        creates << QJsonObject{{QStringLiteral("queue"), c.printer}, {QStringLiteral("title"), c.title}};
    const QJsonObject root{{QStringLiteral("version"), kVersion},
                           {QStringLiteral("jobs"), jobs},
                           {QStringLiteral("lost"), lost},
                           {QStringLiteral("cutJobs"), cut},
                           {QStringLiteral("creates"), creates}};
    // A folder that cannot be made shows up as the failure of the write below.
    QDir().mkpath(QFileInfo(path_).absolutePath());
    return writeDurably(path_, QJsonDocument(root).toJson(QJsonDocument::Compact), why);
}

// Three drops inside a Batch set dirty_ three times and write once, when the outermost Batch ends.
// A failed write is only logged: memory keeps the change, and the next successful save includes it
// because the list is written whole.
void JobWatchList::saveOrWarn() {
    if (batches_ > 0) {
        dirty_ = true;
        return;
    }
    QString why;
    if (!save(why)) toTextLog(QStringLiteral("列印工作監看清單無法寫入:") + path_ + QStringLiteral(", 原因:") + why);
}

}  // namespace kp::spool
