#include "platform/spool/cupsspooler.h"

#include "platform/core/error.h"
#include "platform/spool/cupsconnection.h"
#include "platform/spool/cupsrequest.h"
#include "platform/text/mask.h"
#include "platform/text/rawsafe.h"

#include <cups/cups.h>

#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace kp::spool {
namespace {

using cups::Request;

// A document goes out in pieces of this size.
constexpr qsizetype kDocumentPiece = 16 * 1024;

[[noreturn]] void fail(const QString& what) { throw Error(err::PrinterError, what); }

PrinterState printerStateOf(int ipp) {
    switch (ipp) {
    case IPP_PSTATE_PROCESSING: return PrinterState::Processing;
    case IPP_PSTATE_STOPPED: return PrinterState::Stopped;
    default: return PrinterState::Idle;
    }
}

// The queue name at the end of a job's printer URI.
QString printerOfJob(const QString& uri) {
    const QString marker = QStringLiteral("/printers/");
    const qsizetype at = uri.lastIndexOf(marker);
    return at < 0 ? QString() : QUrl::fromPercentEncoding(uri.mid(at + marker.size()).toUtf8());
}

// The name a job is given for a title, as the server keeps it and the saved
// records take it: no control character, at most the 255 bytes an IPP name
// holds, cut at a character's start.
QByteArray jobNameOf(const QString& title) {
    constexpr qsizetype kMaxName = 255;
    const QString safe = text::rawSafe(title);
    QByteArray name = safe.toUtf8();
    if (name.size() <= kMaxName) return name;
    qsizetype end = kMaxName;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    name.truncate(end);
    return name;
}

// A job's URI, as Get-Job-Attributes, Release-Job and the like name it.
QByteArray jobUri(int id) { return QByteArray("ipp://localhost/jobs/") + QByteArray::number(id); }

QString stateWord(int ipp) {
    switch (ipp) {
    case IPP_JSTATE_PENDING: return QStringLiteral("pending");
    case IPP_JSTATE_HELD: return QStringLiteral("held");
    case IPP_JSTATE_PROCESSING: return QStringLiteral("processing");
    case IPP_JSTATE_STOPPED: return QStringLiteral("stopped");
    case IPP_JSTATE_CANCELED: return QStringLiteral("cancelled");
    case IPP_JSTATE_ABORTED: return QStringLiteral("aborted");
    case IPP_JSTATE_COMPLETED: return QStringLiteral("completed");
    default: return QStringLiteral("state %1").arg(ipp);
    }
}

JobState jobStateOf(int ipp) {
    return ipp >= IPP_JSTATE_PENDING && ipp <= IPP_JSTATE_COMPLETED ? static_cast<JobState>(ipp) : JobState::Pending;
}

const std::initializer_list<const char*> kPrinterAttributes = {"printer-name", "printer-make-and-model", "device-uri", "printer-location",
                                                               "printer-info", "printer-state", "printer-state-reasons", "printer-state-message"};

PrinterInfo printerInfoOf(const cups::AttributeGroup& g) {
    PrinterInfo info;
    info.name = g.text("printer-name");
    info.makeAndModel = g.text("printer-make-and-model");
    info.deviceUri = CupsSpooler::maskedDeviceUri(g.text("device-uri"));
    info.location = g.text("printer-location");
    info.info = g.text("printer-info");
    info.state = printerStateOf(g.integer("printer-state", IPP_PSTATE_IDLE));
    info.stateReasons = g.texts("printer-state-reasons");
    info.stateReasons.removeAll(QStringLiteral("none"));
    info.stateMessage = g.text("printer-state-message");
    info.rawQueue = CupsSpooler::isRawModel(info.makeAndModel);
    return info;
}

// True when the server reports a job as one of the service's own: in the
// queue it was sent to (`printer`), under the name it was given (any name
// when `title` is empty: a record saved without it) and made by the user
// the service sends (cupsUser()). A name or user the server hides (another
// user's job) is empty and never the service's. No other job of the
// server's is ever touched.
bool isServiceJob(const QString& queue, const QString& name, const QString& user, const QString& printer,
                  const QString& title) {
    return queue == printer && (title.isEmpty() || name == title) && !user.isEmpty() &&
           user == QString::fromUtf8(cupsUser());
}

// What the server reported of a job, for the text log:
// <queue>-<id>(name "<name>", user "<user>"), "hidden" for what it hides.
QString reportedJob(const cups::AttributeGroup& job) {
    const auto shown = [&](const char* attribute) {
        const QString value = text::rawSafe(job.text(attribute));
        return value.isEmpty() ? QStringLiteral("hidden") : u'"' + value + u'"';
    };
    return printerOfJob(job.text("job-printer-uri")) + u'-' + QString::number(job.integer("job-id")) +
           QStringLiteral("(name ") + shown("job-name") + QStringLiteral(", user ") +
           shown("job-originating-user-name") + u')';
}

}  // namespace

// A queue's destination and its description, as cupsCreateDestJob needs
// them.
struct CupsSpooler::Destination {
    cups_dest_t* dests = nullptr;
    int count = 0;
    cups_dinfo_t* info = nullptr;

    Destination() = default;
    ~Destination() {
        if (info) cupsFreeDestInfo(info);
        if (dests) cupsFreeDests(count, dests);
    }
    Destination(const Destination&) = delete;
    Destination& operator=(const Destination&) = delete;

    // The queue's description from the server on `http`; nullptr when the
    // server does not describe it.
    static std::unique_ptr<Destination> describe(http_t* http, const QString& printer) {
        auto d = std::make_unique<Destination>();
        const QByteArray name = printer.toUtf8();
        d->count = cupsAddDest(name.constData(), nullptr, 0, &d->dests);
        cups_dest_t* dest = cupsGetDest(name.constData(), nullptr, d->count, d->dests);
        if (!dest) return nullptr;
        // With the queue's URI given, libcups asks the server for the
        // description alone, not for the destination first.
        const QByteArray uri = cups::printerUri(printer);
        dest->num_options = cupsAddOption("printer-uri-supported", uri.constData(), dest->num_options, &dest->options);
        d->info = cupsCopyDestInfo(http, dest);
        if (!d->info) return nullptr;
        return d;
    }
    cups_dest_t* dest() const { return dests; }
};

struct CupsSpooler::Link {
    cups::Connection conn;
};

CupsSpooler::CupsSpooler() : link_(std::make_unique<Link>()) {}
CupsSpooler::~CupsSpooler() = default;

void CupsSpooler::beginScan() {
    if (scanDepth_++ == 0) scan_ = std::make_unique<Scan>();
}

void CupsSpooler::endScan() {
    if (scanDepth_ > 0 && --scanDepth_ == 0) scan_.reset();
}

bool CupsSpooler::exchange(const std::function<bool(http_t*)>& request, bool again) const {
    for (;;) {
        http_t* http = link_->conn.begin();
        if (!http) break;
        if (request(http)) {
            link_->conn.answered();
            lost_ = false;
            lostMessage_.clear();
            return true;
        }
        // A connection kept from an earlier request may only have died with
        // a server restarted since: the request goes once more on a new one.
        // One given up (no answer in time, a stop) is not repeated.
        const bool stale = again && link_->conn.reused() && !link_->conn.gaveUp();
        link_->conn.drop();
        if (!stale) break;
        again = false;
    }
    lost_ = true;
    lostMessage_ = link_->conn.failure();
    lastError_ = IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
    return false;
}

bool CupsSpooler::answeredWithout(http_t* http) const {
    if (link_->conn.gaveUp() || httpError(http) != 0) return false;
    // libcups leaves the last status as it was when no answer came at all.
    const int status = cups::lastStatus();
    return status >= IPP_STATUS_ERROR_BAD_REQUEST && status != IPP_STATUS_ERROR_INTERNAL &&
           status != IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
}

void CupsSpooler::setStallMs(int ms) { link_->conn.setStallMs(ms); }

template <typename Build>
auto CupsSpooler::ask(Build&& build) const {
    cups::IppPtr answer;
    if (!exchange([&](http_t* http) { return (answer = build().send(http)) != nullptr; })) return cups::IppPtr();
    lastError_ = ippGetStatusCode(answer.get());
    if (lastError_ >= kIppFirstError) answer.reset();
    return answer;
}

bool CupsSpooler::serverAnswers() {
    const int before = lastError_;
    ask([] { return std::move(Request(IPP_OP_CUPS_GET_DEFAULT).keyword("requested-attributes", "printer-name")); });
    lastError_ = before;
    return !lost_;
}

void CupsSpooler::keepUnansweredCreates(const QList<UnansweredCreate>& jobs) {
    for (const UnansweredCreate& job : jobs)
        if (!created_.contains(job)) created_ << job;
}

CreateFate CupsSpooler::settleUnansweredCreate(const UnansweredCreate& job, QStringList& left) {
    left.clear();
    const int before = lastError_;
    auto answer = ask([&] {
        return std::move(Request(IPP_OP_GET_JOBS)
                             .uri("printer-uri", cups::printerUri(job.printer))
                             .keyword("which-jobs", "not-completed")
                             .keywords("requested-attributes", {"job-id", "job-name", "number-of-documents",
                                                                "job-printer-uri", "job-originating-user-name"}));
    });
    lastError_ = before;
    if (lost_) return CreateFate::Unanswered;
    bool cancelled = false;
    for (const auto& g : answer ? cups::groupsOf(answer.get(), IPP_TAG_JOB) : std::vector<cups::AttributeGroup>()) {
        // Only a job still waiting for its document can be the one made;
        // one whose name the server hides might be, and is named.
        const QString name = g.text("job-name");
        if (printerOfJob(g.text("job-printer-uri")) != job.printer || g.integer("number-of-documents", 1) != 0 ||
            (!name.isEmpty() && name != job.title))
            continue;
        if (!isServiceJob(printerOfJob(g.text("job-printer-uri")), name, g.text("job-originating-user-name"), job.printer,
                          job.title)) {
            left << reportedJob(g);
        } else if (cancel(job.printer, g.integer("job-id"))) {
            cancelled = true;
        } else {
            return CreateFate::Unanswered;
        }
    }
    created_.removeAll(job);
    return cancelled ? CreateFate::Cancelled : CreateFate::Gone;
}

std::vector<PrinterInfo> CupsSpooler::listQueues() const {
    auto answer = ask([] { return std::move(Request(IPP_OP_CUPS_GET_PRINTERS).keywords("requested-attributes", kPrinterAttributes)); });
    std::vector<PrinterInfo> queues;
    if (!answer) return queues;
    for (const auto& group : cups::groupsOf(answer.get(), IPP_TAG_PRINTER)) {
        PrinterInfo info = printerInfoOf(group);
        if (!info.name.isEmpty()) queues.push_back(std::move(info));
    }
    return queues;
}

const std::vector<PrinterInfo>& CupsSpooler::scannedQueues() const {
    if (!scan_->listed) {
        scan_->queues = listQueues();
        scan_->status = lastError_;
        // An empty list from a server that did not answer is no answer.
        scan_->listed = !lost_;
    }
    return scan_->queues;
}

bool CupsSpooler::isRawModel(const QString& makeAndModel) {
    return makeAndModel.isEmpty() || makeAndModel == u"Local Raw Printer";
}

QString CupsSpooler::maskedDeviceUri(const QString& uri) {
    // scheme://user:password@host/...: the password ends at the last "@"
    // before the path, so it may itself hold "@" or ":".
    static const QRegularExpression userInfo(QStringLiteral(R"(^([A-Za-z][A-Za-z0-9+.-]*://[^/:@]*):[^/]*@)"));
    QString out = uri;
    if (const auto m = userInfo.match(uri); m.hasMatch())
        out = m.captured(1) + QStringLiteral(":****@") + uri.mid(m.capturedEnd(0));
    return text::maskPasswords(out);
}

QStringList CupsSpooler::printers() const {
    QStringList names;
    if (scan_) {
        for (const PrinterInfo& q : scannedQueues()) names << q.name;
    } else {
        auto answer = ask([] { return std::move(Request(IPP_OP_CUPS_GET_PRINTERS).keyword("requested-attributes", "printer-name")); });
        if (!answer) return names;
        for (const auto& group : cups::groupsOf(answer.get(), IPP_TAG_PRINTER))
            if (const QString name = group.text("printer-name"); !name.isEmpty()) names << name;
    }
    // Plain code-unit order: stable on every machine, whatever the locale.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseSensitive) < 0; });
    return names;
}

QString CupsSpooler::defaultPrinter() const {
    auto answer = ask([] { return std::move(Request(IPP_OP_CUPS_GET_DEFAULT).keyword("requested-attributes", "printer-name")); });
    if (!answer) return {};
    for (const auto& group : cups::groupsOf(answer.get(), IPP_TAG_PRINTER))
        if (const QString name = group.text("printer-name"); !name.isEmpty()) return name;
    return {};
}

std::optional<PrinterInfo> CupsSpooler::printerInfo(const QString& printer) const {
    if (printer.isEmpty()) {
        lastError_ = kIppNotFound;
        return std::nullopt;
    }
    if (scan_) {
        const auto& queues = scannedQueues();
        const auto it = std::find_if(queues.begin(), queues.end(), [&](const PrinterInfo& q) { return q.name == printer; });
        if (it == queues.end()) {
            lastError_ = scan_->status >= kIppFirstError ? scan_->status : kIppNotFound;
            return std::nullopt;
        }
        lastError_ = 0;
        return *it;
    }
    auto answer = ask([&] {
        return std::move(Request(IPP_OP_GET_PRINTER_ATTRIBUTES)
            .uri("printer-uri", cups::printerUri(printer))
            .keywords("requested-attributes", kPrinterAttributes));
    });
    if (!answer) return std::nullopt;
    const auto groups = cups::groupsOf(answer.get(), IPP_TAG_PRINTER);
    if (groups.empty()) return std::nullopt;
    const cups::AttributeGroup& g = groups.front();
    // CUPS finds a queue whatever the letter case of its name; a printer's
    // name is exact here, as everywhere else.
    if (g.text("printer-name") != printer) {
        lastError_ = kIppNotFound;
        return std::nullopt;
    }
    return printerInfoOf(g);
}

QList<JobInfo> CupsSpooler::jobs(const QString& printer, WhichJobs which) const {
    if (printer.isEmpty()) {
        lastError_ = kIppNotFound;
        return {};
    }
    auto answer = ask([&] {
        return std::move(Request(IPP_OP_GET_JOBS)
            .uri("printer-uri", cups::printerUri(printer))
            .keyword("which-jobs", which == WhichJobs::All ? "all" : "not-completed")
            .keywords("requested-attributes",
                      {"job-id", "job-name", "job-state", "job-impressions", "job-printer-state-message", "job-printer-uri",
                       "number-of-documents"}));
    });
    QList<JobInfo> out;
    if (!answer) return out;
    for (const auto& g : cups::groupsOf(answer.get(), IPP_TAG_JOB)) {
        // Get-Jobs on a printer's URI matches its name in any letter case.
        if (printerOfJob(g.text("job-printer-uri")) != printer) continue;
        JobInfo job;
        job.id = g.integer("job-id");
        job.title = g.text("job-name");
        job.state = jobStateOf(g.integer("job-state", IPP_JSTATE_PENDING));
        job.pages = std::max(0, g.integer("job-impressions"));
        job.message = g.text("job-printer-state-message");
        job.documents = g.integer("number-of-documents", 1);
        if (which == WhichJobs::All || isActive(job.state)) out << job;
    }
    std::sort(out.begin(), out.end(), [](const JobInfo& a, const JobInfo& b) { return a.id < b.id; });
    return out;
}

int CupsSpooler::submitDocument(const QString& printer, const QString& title, const QByteArray& pdf) {
    return submit(printer, title, pdf, CUPS_FORMAT_PDF);
}

int CupsSpooler::submitRaw(const QString& printer, const QString& title, const QByteArray& bytes) {
    return submit(printer, title, bytes, CUPS_FORMAT_RAW);
}

int CupsSpooler::submit(const QString& printer, const QString& title, const QByteArray& bytes, const char* format) {
    if (!printerInfo(printer)) {
        if (lost_) fail(QStringLiteral("The print server does not answer: %1").arg(lostMessage_));
        fail(QStringLiteral("Printer \"%1\" is not installed").arg(printer));
    }
    const QByteArray jobTitle = jobNameOf(title);
    std::unique_ptr<Destination> own;
    const Destination* d = destination(printer, own);
    if (!d) {
        if (lost_) fail(QStringLiteral("The print server does not answer: %1").arg(lostMessage_));
        fail(QStringLiteral("Cannot create a job on printer \"%1\": %2").arg(printer, cups::lastMessage()));
    }
    int id = 0;
    const bool answered = exchange([&](http_t* http) {
        id = 0;
        cupsCreateDestJob(http, d->dest(), d->info, &id, jobTitle.constData(), 0, nullptr);
        return id > 0 || answeredWithout(http);
    });
    if (!answered) {
        // The server may have made the job and gone before its answer: it
        // would wait there without a document. Found by its queue and name
        // and cancelled, when it is the service's own, once the server
        // answers again (after a stop, at the next start).
        const UnansweredCreate made{printer, QString::fromUtf8(jobTitle)};
        if (!created_.contains(made)) created_ << made;
        fail(QStringLiteral("The print server does not answer: %1").arg(lostMessage_));
    }
    lastError_ = cups::lastStatus();
    if (id <= 0) fail(QStringLiteral("Cannot create a job on printer \"%1\": %2").arg(printer, cups::lastMessage()));
    sendDocument(*d, printer, id, jobTitle, bytes, format);
    return id;
}

CupsSpooler::Destination* CupsSpooler::destination(const QString& printer, std::unique_ptr<Destination>& own) const {
    std::unique_ptr<Destination>* slot = &own;
    if (scan_) {
        slot = &scan_->destinations[printer];
        if (*slot) return slot->get();
    }
    exchange([&](http_t* http) {
        *slot = Destination::describe(http, printer);
        return *slot != nullptr || answeredWithout(http);
    });
    return slot->get();
}

void CupsSpooler::sendDocument(const Destination& d, const QString& printer, int id, const QByteArray& title,
                               const QByteArray& bytes, const char* format) {
    QString why;
    cups::IppPtr answer;
    bool sent = false;
    const bool answered = exchange(
        [&](http_t* http) {
            sent = cupsStartDestDocument(http, d.dest(), d.info, id, title.constData(), format, 0, nullptr, 1) ==
                   HTTP_STATUS_CONTINUE;
            // In pieces, so the wait gives up on a server that takes no more,
            // however long the document.
            for (qsizetype at = 0; sent && at < bytes.size(); at += kDocumentPiece) {
                const qsizetype n = std::min<qsizetype>(kDocumentPiece, bytes.size() - at);
                sent = cupsWriteRequestData(http, bytes.constData() + at, static_cast<size_t>(n)) == HTTP_STATUS_CONTINUE;
                link_->conn.progress();
            }
            if (!sent) why = cups::lastMessage();
            // The document is on paper only when the server answered its own
            // request: libcups' last status may still be the Create-Job's
            // "successful-ok" when no answer came at all (the server went
            // away while the document went out), so the answer itself is
            // read here.
            answer.reset(cupsGetResponse(http, cups::printerResource(printer).constData()));
            return answer != nullptr;
        },
        false);
    if (!answered) {
        // Not on paper yet: the server may still print the job, hold it or
        // have lost it; it is asked once it answers again.
        noteCut({printer, id, QString::fromUtf8(title), sent ? CutStage::DocumentSent : CutStage::BeforeDocument});
        fail(QStringLiteral("The print server does not answer: %1").arg(lostMessage_));
    }
    lastError_ = ippGetStatusCode(answer.get());
    if (why.isEmpty() && lastError_ < IPP_STATUS_ERROR_BAD_REQUEST) return;
    if (why.isEmpty()) why = cups::lastMessage();
    // Refused by an answering server: the job it holds without its document
    // goes.
    if (!cancel(printer, id)) noteCut({printer, id, QString::fromUtf8(title), CutStage::BeforeDocument});
    fail(QStringLiteral("Cannot send job %1 to printer \"%2\": %3").arg(id).arg(printer, why));
}

void CupsSpooler::noteCut(const CutJob& job) {
    if (!cut_.contains(job)) cut_ << job;
}

void CupsSpooler::keepCutJobs(const QList<CutJob>& jobs) {
    for (const CutJob& job : jobs)
        if (job.id > 0 && !cut_.contains(job)) cut_ << job;
}

bool CupsSpooler::cancel(const QString& printer, int id) const {
    return exchange([&](http_t* http) {
        cupsCancelJob2(http, printer.toUtf8().constData(), id, 0);
        return answeredWithout(http) || cups::lastStatus() < IPP_STATUS_ERROR_BAD_REQUEST;
    });
}

// What the server reports of a cut job's id.
struct CupsSpooler::CutJobReport {
    int state = 0;  // 0: no such job
    int documents = 0;
    QString queue;
    QString name;  // "" where the server hides it
    QString user;  // "" where the server hides it
    QString holdUntil;
    QStringList reasons;  // job-state-reasons
};

std::optional<CupsSpooler::CutJobReport> CupsSpooler::lookUpCutJob(const CutJob& job) const {
    cups::IppPtr answer;
    const bool answered = exchange([&](http_t* http) {
        answer = Request(IPP_OP_GET_JOB_ATTRIBUTES)
                     .uri("job-uri", jobUri(job.id))
                     .keywords("requested-attributes", {"job-state", "number-of-documents", "job-printer-uri", "job-name",
                                                        "job-originating-user-name", "job-hold-until",
                                                        "job-state-reasons"})
                     .send(http);
        return answer != nullptr;
    });
    if (!answered) return std::nullopt;
    CutJobReport report;
    if (ippGetStatusCode(answer.get()) >= kIppFirstError) return report;
    for (const auto& g : cups::groupsOf(answer.get(), IPP_TAG_JOB)) {
        report.state = g.integer("job-state");
        report.documents = g.integer("number-of-documents");
        report.queue = printerOfJob(g.text("job-printer-uri"));
        report.name = g.text("job-name");
        report.user = g.text("job-originating-user-name");
        report.holdUntil = g.text("job-hold-until");
        report.reasons = g.texts("job-state-reasons");
    }
    return report;
}

CutJobFate CupsSpooler::settleCutJob(const CutJob& job, QString& seen) {
    seen.clear();
    const int before = lastError_;
    const CutJobFate fate = settle(job, seen, true);
    lastError_ = before;
    if (fate != CutJobFate::Unanswered) cut_.removeAll(job);
    return fate;
}

CutJobFate CupsSpooler::settle(const CutJob& job, QString& seen, bool mayRelease) {
    const std::optional<CutJobReport> report = lookUpCutJob(job);
    if (!report) return CutJobFate::Unanswered;
    const int state = report->state;
    if (state == 0) {
        seen = QStringLiteral("not known to the server");
        return CutJobFate::Cancelled;
    }
    // Job ids are the server's: one of another queue, name or user is not
    // this job, whatever it holds.
    if (!isServiceJob(report->queue, report->name, report->user, job.printer, job.title)) {
        seen = described(*report);
        return CutJobFate::NotOurs;
    }
    // A job whose document never went out whole cannot hold it: a document
    // the server reports is a stale file of an earlier job under the same
    // id (a server that crashed twice gives a lost job's id again).
    const bool stale = report->documents >= 1 && job.stage == CutStage::BeforeDocument;
    const bool withDocument = report->documents >= 1 && !stale;
    switch (state) {
    case IPP_JSTATE_PENDING:
    case IPP_JSTATE_PROCESSING:
    case IPP_JSTATE_STOPPED:
    case IPP_JSTATE_COMPLETED:
        if (withDocument) {
            seen = state == IPP_JSTATE_COMPLETED ? QStringLiteral("completed") : QStringLiteral("queued with its document");
            return CutJobFate::OnPaper;
        }
        seen = stale ? QStringLiteral("with a stale document") : QStringLiteral("without its document");
        break;
    case IPP_JSTATE_HELD:
        if (withDocument) {
            // Someone asked for this hold (an operator, the queue's default):
            // the job is theirs to release. A hold asked for without a time
            // (Hold-Job, "lp -i <id> -H indefinite") may leave job-hold-until
            // at "no-hold": its reason tells it.
            const bool noHold = report->holdUntil.isEmpty() || report->holdUntil == u"no-hold";
            if (!noHold || report->reasons.contains(u"job-hold-until-specified")) {
                seen = QStringLiteral("held until %1, left")
                           .arg(noHold ? QStringLiteral("indefinite") : text::rawSafe(report->holdUntil));
                return CutJobFate::OnPaper;
            }
            // Nobody did: a server that crashed before it saved the job's
            // later states keeps the hold of its Create-Job. The document is
            // the one the service handed over whole: it prints once more
            // under its own number.
            if (mayRelease && job.stage == CutStage::DocumentSent) return release(job, seen);
        }
        seen = stale ? QStringLiteral("held with a stale document") : QStringLiteral("held");
        break;
    case IPP_JSTATE_CANCELED: seen = QStringLiteral("cancelled"); break;
    case IPP_JSTATE_ABORTED: seen = QStringLiteral("aborted"); break;
    default: seen = QStringLiteral("in state %1").arg(state); break;
    }
    // Whatever it holds, a job of the service that did not print goes, so it
    // never prints late: its piece prints again. A cancel without an answer
    // is tried again later.
    if (state != IPP_JSTATE_CANCELED && state != IPP_JSTATE_ABORTED && !cancel(job.printer, job.id))
        return CutJobFate::Unanswered;
    return CutJobFate::Cancelled;
}

CutJobFate CupsSpooler::release(const CutJob& job, QString& seen) {
    cups::IppPtr answer;
    if (!exchange([&](http_t* http) {
            answer = Request(IPP_OP_RELEASE_JOB).uri("job-uri", jobUri(job.id)).send(http);
            return answer != nullptr;
        }))
        return CutJobFate::Unanswered;
    const int status = ippGetStatusCode(answer.get());
    if (status < kIppFirstError) {
        seen = QStringLiteral("held, released");
        return CutJobFate::OnPaper;
    }
    // No longer held: it moved on meanwhile; asked once more.
    if (status == kIppNotPossible) return settle(job, seen, false);
    seen = QStringLiteral("held, release refused: %1").arg(QString::fromUtf8(ippErrorString(static_cast<ipp_status_t>(status))));
    return CutJobFate::NotOurs;
}

QString CupsSpooler::described(const CutJobReport& report) {
    const auto shown = [](const QString& value) {
        return value.isEmpty() ? QStringLiteral("hidden") : u'"' + text::rawSafe(value) + u'"';
    };
    return QStringLiteral("%1 in %2, job-name %3, user %4, not the service's, left")
        .arg(stateWord(report.state), text::rawSafe(report.queue), shown(report.name), shown(report.user));
}

}  // namespace kp::spool
