#include "service/roundrecords.h"

#include "foundation/replacefile.h"
#include "platform/os/paths.h"
#include "render/ticket/stripqueries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kp::service {
namespace {

constexpr int kVersion = 1;

// Far above what a stop leaves (a few KB for a busy kitchen's outage), far
// below what would hold the start.
constexpr qint64 kMaxBytes = 1024 * 1024;

// Ticket numbers and marks have at most the width of KPMark and KSMark;
// row numbers fit a qint64.
constexpr int kMarkWidth = 10;
constexpr int kRowNumberDigits = 18;

// The file's text in a log line: short, and with no control character that
// would end the line or forge another one.
QString quoted(const QString& text) {
    constexpr qsizetype kQuoted = 80;
    QString s;
    for (const QChar c : text) {
        if (s.size() == kQuoted) break;
        if (c.category() != QChar::Other_Control) s += c;
    }
    return s;
}

// Reading fails as a whole: a field that is missing, of another type or not
// in the form the program writes it throws, and the file is not used in
// part.
struct Malformed {
    QString what;
    QString value = {};
};

bool digits(const QString& s, int least, int most) {
    if (s.size() < least || s.size() > most) return false;
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A ticket mark or a strip or label number as the program draws it.
QString markText(const QString& s, const char* what) {
    if (!digits(s, 4, kMarkWidth)) throw Malformed{QLatin1String(what), s};
    return s;
}

QJsonObject object(const QJsonValue& v, const char* what) {
    if (!v.isObject()) throw Malformed{QLatin1String(what)};
    return v.toObject();
}

QJsonArray array(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isArray()) throw Malformed{QLatin1String(key)};
    return v.toArray();
}

QString text(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isString()) throw Malformed{QLatin1String(key)};
    return v.toString();
}

QString mark(const QJsonObject& o, const char* key) { return markText(text(o, key), key); }

bool flag(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isBool()) throw Malformed{QLatin1String(key)};
    return v.toBool();
}

// Whole numbers are written as text: a JSON number loses digits past 2^53.
// Read back only as the program writes them: digits, no sign or blank.
qint64 whole(const QJsonValue& v, const char* what, int mostDigits = kRowNumberDigits) {
    const QString s = v.toString();
    if (!v.isString() || !digits(s, 1, mostDigits)) throw Malformed{QLatin1String(what), s};
    return s.toLongLong();
}

QJsonValue wholeText(qint64 n) { return QString::number(n); }

QJsonObject roundOf(const QueueGroup& g) {
    return {{QStringLiteral("OrderPID"), g.OrderPID},
            {QStringLiteral("OrderTime"), g.OrderTime},
            {QStringLiteral("KPort"), g.KPort}};
}

QueueGroup readRound(const QJsonObject& o) {
    const QJsonObject r = object(o.value(QStringLiteral("round")), "round");
    return {text(r, "OrderTime"), text(r, "OrderPID"), text(r, "KPort"), QString()};
}

QJsonArray wholes(const std::vector<qint64>& v) {
    QJsonArray a;
    for (const qint64 n : v) a.append(wholeText(n));
    return a;
}

std::vector<qint64> readWholes(const QJsonArray& a, const char* what) {
    std::vector<qint64> v;
    for (const QJsonValue& n : a) v.push_back(whole(n, what));
    return v;
}

QJsonObject rowsOf(const render::RowsRead& rows) {
    return {{QStringLiteral("queried"), rows.queried}, {QStringLiteral("rnos"), wholes(rows.rnos)}};
}

render::RowsRead readRows(const QJsonValue& v, const char* what) {
    const QJsonObject o = object(v, what);
    render::RowsRead rows = render::RowsRead::of(readWholes(array(o, "rnos"), what));
    rows.queried = flag(o, "queried");
    return rows;
}

// A grouping column's value keeps its kind, so it compares in the database
// as it was read.
QJsonObject columnOf(const render::UnstoredNumber::Column& c) {
    QJsonObject o{{QStringLiteral("name"), c.name}};
    if (c.value.isNull()) {
        o.insert(QStringLiteral("kind"), QStringLiteral("null"));
        return o;
    }
    switch (c.value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        o.insert(QStringLiteral("kind"), QStringLiteral("integer"));
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        o.insert(QStringLiteral("kind"), QStringLiteral("real"));
        break;
    default:
        o.insert(QStringLiteral("kind"), QStringLiteral("text"));
    }
    o.insert(QStringLiteral("value"), c.value.toString());
    return o;
}

render::UnstoredNumber::Column readColumn(const QJsonValue& v) {
    const QJsonObject o = object(v, "group");
    const QString kind = text(o, "kind");
    render::UnstoredNumber::Column c{text(o, "name"), QVariant()};
    if (!render::isGroupColumn(c.name)) throw Malformed{QStringLiteral("group"), c.name};
    if (kind == QStringLiteral("null")) return c;
    const QString value = text(o, "value");
    bool ok = true;
    if (kind == QStringLiteral("integer")) c.value = value.toLongLong(&ok);
    else if (kind == QStringLiteral("real")) c.value = value.toDouble(&ok);
    else if (kind == QStringLiteral("text")) c.value = value;
    else ok = false;
    if (!ok) throw Malformed{QStringLiteral("group")};
    return c;
}

QJsonObject numberOf(const render::UnstoredNumber& n) {
    QJsonArray group;
    for (const auto& c : n.group) group.append(columnOf(c));
    return {{QStringLiteral("number"), n.number}, {QStringLiteral("rnos"), wholes(n.rnos)},
            {QStringLiteral("group"), group}};
}

render::UnstoredNumber readNumber(const QJsonValue& v) {
    const QJsonObject o = object(v, "numbers");
    render::UnstoredNumber n{mark(o, "number"), readWholes(array(o, "rnos"), "rnos"), {}};
    for (const QJsonValue& c : array(o, "group")) n.group.push_back(readColumn(c));
    return n;
}

QJsonObject paperOf(const RoundPaper& p) {
    QJsonArray targets;
    for (const QString& t : p.targetsDone) targets.append(t);
    return {{QStringLiteral("round"), roundOf(p.round)},
            {QStringLiteral("ticketOnPaper"), p.ticketOnPaper},
            {QStringLiteral("ticketNo"), wholeText(p.ticketNo)},
            {QStringLiteral("ticketRows"), rowsOf(p.ticketRows)},
            {QStringLiteral("firstDone"), p.firstDone},
            {QStringLiteral("mark"), p.mark},
            {QStringLiteral("rows"), rowsOf(p.rows)},
            {QStringLiteral("bellDone"), p.bellDone},
            {QStringLiteral("targetsDone"), targets},
            {QStringLiteral("escStrips"), wholes(p.escStrips)}};
}

RoundPaper readPaper(const QJsonValue& v) {
    const QJsonObject o = object(v, "rounds");
    RoundPaper p;
    p.round = readRound(o);
    p.ticketOnPaper = flag(o, "ticketOnPaper");
    p.ticketNo = whole(o.value(QStringLiteral("ticketNo")), "ticketNo", kMarkWidth);
    p.ticketRows = readRows(o.value(QStringLiteral("ticketRows")), "ticketRows");
    p.firstDone = flag(o, "firstDone");
    // "" until a ticket of the round is out.
    p.mark = text(o, "mark");
    if (!p.mark.isEmpty()) markText(p.mark, "mark");
    p.rows = readRows(o.value(QStringLiteral("rows")), "rows");
    p.bellDone = flag(o, "bellDone");
    for (const QJsonValue& t : array(o, "targetsDone")) {
        if (!t.isString()) throw Malformed{QStringLiteral("targetsDone")};
        p.targetsDone.insert(t.toString());
    }
    // Written since ESC/POS strips were kept; a file without it has none.
    if (o.contains(QStringLiteral("escStrips"))) p.escStrips = readWholes(array(o, "escStrips"), "escStrips");
    return p;
}

QString systemReason() { return QString::fromLocal8Bit(std::strerror(errno)); }

struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// The bytes of the file as a stop leaves it: a regular file of the
// service's own user, of at most kMaxBytes. Opened without following a
// link and without waiting (a pipe or a device in its place would hold the
// start for good), and looked at on the open file, which cannot be swapped
// in between.
std::optional<QByteArray> readOwnFile(const QString& path, QString& why) {
    const Descriptor file{::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
    struct stat st {};
    if (file.fd < 0 || ::fstat(file.fd, &st) != 0) {
        why = systemReason();
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        why = QStringLiteral("not a regular file");
        return std::nullopt;
    }
    if (st.st_uid != ::geteuid()) {
        why = QStringLiteral("owned by user %1, not by the service's user %2").arg(st.st_uid).arg(::geteuid());
        return std::nullopt;
    }
    // Read up to one byte past the limit, for a file that grew since.
    QByteArray bytes(st.st_size > kMaxBytes ? 0 : kMaxBytes + 1, Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(file.fd, bytes.data() + got, static_cast<size_t>(bytes.size() - got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = systemReason();
            return std::nullopt;
        }
        if (n == 0) break;
        got += n;
    }
    if (st.st_size > kMaxBytes || got > kMaxBytes) {
        why = QStringLiteral("larger than 1 MB (%1 bytes)").arg(std::max<qint64>(st.st_size, got));
        return std::nullopt;
    }
    bytes.truncate(got);
    return bytes;
}

// The print jobs an outage cut: a queue name and a job id each, and the
// piece each cut when the program knew it; a name that is no printer name,
// an id CUPS never gives, a kind or a field the program does not write
// makes the file damaged.
const QStringList kPieceKinds{QStringLiteral("ticket"), QStringLiteral("copy"), QStringLiteral("target"),
                              QStringLiteral("numbers"), QStringLiteral("escStrip"), QStringLiteral("other")};

bool printerName(const QString& name) {
    return !name.isEmpty() && name.size() <= 127 &&
           std::none_of(name.begin(), name.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

void onlyKeys(const QJsonObject& o, const QStringList& keys, const char* what) {
    for (auto it = o.begin(); it != o.end(); ++it)
        if (!keys.contains(it.key())) throw Malformed{QLatin1String(what)};
}

QJsonObject pieceOf(const CutPiece& p) {
    QJsonArray numbers;
    for (const auto& n : p.numbers) numbers.append(numberOf(n));
    return {{QStringLiteral("round"), roundOf(p.round)},
            {QStringLiteral("kind"), kPieceKinds.at(static_cast<int>(p.kind))},
            {QStringLiteral("ticketNo"), wholeText(p.ticketNo)},
            {QStringLiteral("rows"), rowsOf(p.rows)},
            {QStringLiteral("target"), p.target},
            {QStringLiteral("numbers"), numbers}};
}

CutPiece readPiece(const QJsonValue& v) {
    const QJsonObject o = object(v, "piece");
    onlyKeys(o, {QStringLiteral("round"), QStringLiteral("kind"), QStringLiteral("ticketNo"), QStringLiteral("rows"),
                 QStringLiteral("target"), QStringLiteral("numbers")},
             "piece");
    CutPiece p;
    p.round = readRound(o);
    const qsizetype kind = kPieceKinds.indexOf(text(o, "kind"));
    p.ticketNo = whole(o.value(QStringLiteral("ticketNo")), "ticketNo", kMarkWidth);
    p.target = text(o, "target");
    if (kind < 0 || p.ticketNo < 0 || p.ticketNo >= 10000000000LL || (!p.target.isEmpty() && !printerName(p.target)))
        throw Malformed{QStringLiteral("piece")};
    p.kind = static_cast<CutPiece::Kind>(kind);
    p.rows = readRows(o.value(QStringLiteral("rows")), "rows");
    for (const QJsonValue& n : array(o, "numbers")) p.numbers.push_back(readNumber(n));
    return p;
}

// A cut job's title is the job-name the service gave it: at most 255 bytes
// of UTF-8 (what IPP takes for a name), no control character. Its stage
// says whether its whole document had been handed over.
bool isJobName(const QString& title) {
    constexpr qsizetype kMaxTitleBytes = 255;
    return title.isValidUtf16() && title.toUtf8().size() <= kMaxTitleBytes &&
           std::none_of(title.begin(), title.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

const QStringList kCutStages{QString(), QStringLiteral("created"), QStringLiteral("sent")};

QJsonArray cutJobsOf(const std::vector<CutJobRecord>& jobs) {
    QJsonArray a;
    for (const CutJobRecord& r : jobs) {
        QJsonObject o{{QStringLiteral("queue"), r.job.printer}, {QStringLiteral("id"), wholeText(r.job.id)}};
        if (!r.job.title.isEmpty()) o.insert(QStringLiteral("title"), r.job.title);
        if (r.job.stage != spool::CutStage::Unknown)
            o.insert(QStringLiteral("stage"), kCutStages.at(static_cast<int>(r.job.stage)));
        if (r.piece) o.insert(QStringLiteral("piece"), pieceOf(*r.piece));
        a.append(o);
    }
    return a;
}

std::vector<CutJobRecord> readCutJobs(const QJsonObject& root) {
    std::vector<CutJobRecord> jobs;
    if (!root.contains(QStringLiteral("cutJobs"))) return jobs;  // written before jobs were kept
    for (const QJsonValue& v : array(root, "cutJobs")) {
        const QJsonObject o = object(v, "cutJobs");
        onlyKeys(o, {QStringLiteral("queue"), QStringLiteral("id"), QStringLiteral("title"), QStringLiteral("stage"),
                     QStringLiteral("piece")},
                 "cutJobs");
        const QString queue = text(o, "queue");
        const qint64 id = whole(o.value(QStringLiteral("id")), "id");
        if (!printerName(queue) || id < 1 || id >= (qint64(1) << 31)) throw Malformed{QStringLiteral("cutJobs")};
        // Written before titles and stages were kept: known by queue and
        // user, its stage unknown.
        const QString title = o.contains(QStringLiteral("title")) ? text(o, "title") : QString();
        const qsizetype stage = o.contains(QStringLiteral("stage")) ? kCutStages.indexOf(text(o, "stage")) : 0;
        if (!isJobName(title) || (o.contains(QStringLiteral("title")) && title.isEmpty()) ||
            (o.contains(QStringLiteral("stage")) && stage < 1))
            throw Malformed{QStringLiteral("cutJobs")};
        CutJobRecord r{{queue, static_cast<int>(id), title, static_cast<spool::CutStage>(stage)}, std::nullopt};
        if (o.contains(QStringLiteral("piece"))) r.piece = readPiece(o.value(QStringLiteral("piece")));
        jobs.push_back(std::move(r));
    }
    return jobs;
}

// The unanswered Create-Jobs: a queue name and the job's name each, as the
// spooler sends a name.

QJsonArray unansweredCreatesOf(const std::vector<spool::UnansweredCreate>& jobs) {
    QJsonArray a;
    for (const spool::UnansweredCreate& job : jobs)
        a.append(QJsonObject{{QStringLiteral("queue"), job.printer}, {QStringLiteral("title"), job.title}});
    return a;
}

std::vector<spool::UnansweredCreate> readUnansweredCreates(const QJsonObject& root) {
    std::vector<spool::UnansweredCreate> jobs;
    if (!root.contains(QStringLiteral("unansweredCreates"))) return jobs;  // none, or written before they were kept
    for (const QJsonValue& v : array(root, "unansweredCreates")) {
        const QJsonObject o = object(v, "unansweredCreates");
        onlyKeys(o, {QStringLiteral("queue"), QStringLiteral("title")}, "unansweredCreates");
        spool::UnansweredCreate job{text(o, "queue"), text(o, "title")};
        if (!printerName(job.printer) || !isJobName(job.title))
            throw Malformed{QStringLiteral("unansweredCreates"), job.printer + u' ' + job.title};
        jobs.push_back(std::move(job));
    }
    return jobs;
}

QByteArray encode(const QString& database, const RoundRecords& records) {
    QJsonArray marks, numbers, rounds;
    for (const auto& m : records.marks)
        marks.append(QJsonObject{{QStringLiteral("round"), roundOf(m.round)},
                                 {QStringLiteral("mark"), m.mark},
                                 {QStringLiteral("rows"), rowsOf(m.rows)}});
    for (const auto& n : records.numbers) {
        QJsonArray list;
        for (const auto& number : n.numbers) list.append(numberOf(number));
        numbers.append(QJsonObject{{QStringLiteral("round"), roundOf(n.round)}, {QStringLiteral("numbers"), list}});
    }
    for (const RoundPaper& p : records.rounds) rounds.append(paperOf(p));
    QJsonObject root{{QStringLiteral("version"), kVersion},
                     {QStringLiteral("database"), database},
                     {QStringLiteral("marks"), marks},
                     {QStringLiteral("numbers"), numbers},
                     {QStringLiteral("rounds"), rounds}};
    if (!records.cutJobs.empty()) root.insert(QStringLiteral("cutJobs"), cutJobsOf(records.cutJobs));
    if (!records.unansweredCreates.empty())
        root.insert(QStringLiteral("unansweredCreates"), unansweredCreatesOf(records.unansweredCreates));
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

RoundRecords decode(const QJsonObject& root) {
    RoundRecords records;
    for (const QJsonValue& v : array(root, "marks")) {
        const QJsonObject o = object(v, "marks");
        records.marks.push_back({readRound(o), mark(o, "mark"), readRows(o.value(QStringLiteral("rows")), "rows"), true});
    }
    for (const QJsonValue& v : array(root, "numbers")) {
        const QJsonObject o = object(v, "numbers");
        MarkWriter::PendingNumbers n{readRound(o), {}, true};
        for (const QJsonValue& number : array(o, "numbers")) n.numbers.push_back(readNumber(number));
        records.numbers.push_back(std::move(n));
    }
    for (const QJsonValue& v : array(root, "rounds")) records.rounds.push_back(readPaper(v));
    records.cutJobs = readCutJobs(root);
    records.unansweredCreates = readUnansweredCreates(root);
    return records;
}

}  // namespace

QString roundRecordsPath(const QString& programFolder) {
    return os::joinPath(os::joinPath(programFolder, QStringLiteral("LOG")), QStringLiteral("ONPAPER.json"));
}

QString watchListPath(const QString& programFolder) {
    return os::joinPath(os::joinPath(programFolder, QStringLiteral("LOG")), QStringLiteral("WATCHED.json"));
}

void saveRoundRecords(const QString& path, const QString& database, const RoundRecords& records) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Written whole or not at all: a half-written file would be set aside
    // and its rounds printed again.
    replaceFileWith(path, encode(database, records));
}

std::optional<RoundRecords> loadRoundRecords(const QString& path, const QString& database, QString& why) {
    const std::optional<QByteArray> bytes = readOwnFile(path, why);
    if (!bytes) return std::nullopt;
    QJsonParseError parse{};
    const QJsonDocument doc = QJsonDocument::fromJson(*bytes, &parse);
    if (!doc.isObject()) {
        why = parse.error != QJsonParseError::NoError ? parse.errorString() : QStringLiteral("not an object");
        return std::nullopt;
    }
    const QJsonObject root = doc.object();
    if (root.value(QStringLiteral("version")).toInt() != kVersion) {
        why = QStringLiteral("unknown version");
        return std::nullopt;
    }
    if (root.value(QStringLiteral("database")).toString() != database) {
        why = QStringLiteral("another database: ") + quoted(root.value(QStringLiteral("database")).toString());
        return std::nullopt;
    }
    try {
        return decode(root);
    } catch (const Malformed& m) {
        why = QStringLiteral("damaged field: ") + m.what;
        if (!m.value.isEmpty()) why += QStringLiteral(" \"") + quoted(m.value) + u'"';
        return std::nullopt;
    }
}

QString setAsideRoundRecords(const QString& path, const QDateTime& now) {
    const QString aside = path + u'.' + now.toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".bad");
    return QFile::rename(path, aside) ? aside : QString();
}

}  // namespace kp::service
