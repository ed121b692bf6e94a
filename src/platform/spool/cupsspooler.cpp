#include "platform/spool/cupsspooler.h"

#include "platform/core/error.h"
#include "platform/spool/cupsconnection.h"
#include "platform/spool/cupsask.h"
#include "platform/spool/cupsjobs.h"
#include "platform/spool/cupsrequest.h"
#include "platform/text/mask.h"
#include "platform/text/rawsafe.h"

#include <cups/cups.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace kp::spool {
namespace {

using cups::jobNameOf;
using cups::printerOfJob;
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

qint64 CupsSpooler::nowMs() { return QDateTime::currentMSecsSinceEpoch(); }

void CupsSpooler::setStallMs(int ms) { link_->conn.setStallMs(ms); }

bool CupsSpooler::serverAnswers() {
    const int before = lastError_;
    ask([] { return std::move(Request(IPP_OP_CUPS_GET_DEFAULT).keyword("requested-attributes", "printer-name")); });
    lastError_ = before;
    return !lost_;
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
    const int id = createJob(*d, printer, jobTitle);
    sendDocument(*d, printer, id, jobTitle, bytes, format);
    return id;
}

int CupsSpooler::createJobOn(const QString& printer, const QByteArray& title) {
    if (!printerInfo(printer)) {
        if (lost_) fail(QStringLiteral("The print server does not answer: %1").arg(lostMessage_));
        return 0;
    }
    std::unique_ptr<Destination> own;
    const Destination* d = destination(printer, own);
    if (!d) {
        if (lost_) fail(QStringLiteral("The print server does not answer: %1").arg(lostMessage_));
        return 0;
    }
    return createJob(*d, printer, title);
}

void CupsSpooler::sendDocumentTo(const QString& printer, int id, const QByteArray& title, const QByteArray& bytes,
                                 const char* format) {
    std::unique_ptr<Destination> own;
    const Destination* d = destination(printer, own);
    if (!d) fail(QStringLiteral("Cannot create a job on printer \"%1\": %2").arg(printer, cups::lastMessage()));
    sendDocument(*d, printer, id, title, bytes, format);
}

int CupsSpooler::createJob(const Destination& d, const QString& printer, const QByteArray& jobTitle) {
    int id = 0;
    const bool answered = exchange([&](http_t* http) {
        id = 0;
        cupsCreateDestJob(http, d.dest(), d.info, &id, jobTitle.constData(), 0, nullptr);
        return id > 0 || answeredWithout(http);
    });
    if (!answered) {
        // The server may have made the job and gone before its answer: it
        // would wait there without a document. Found by its queue and name
        // and cancelled, when it is the service's own, once the server
        // answers again (after a stop, at the next start).
        const UnansweredCreate made{printer, QString::fromUtf8(jobTitle)};
        if (!created_.contains(made)) created_ << made;
        persistRecovery();
        fail(QStringLiteral("The print server does not answer: %1").arg(lostMessage_));
    }
    lastError_ = cups::lastStatus();
    if (id <= 0) fail(QStringLiteral("Cannot create a job on printer \"%1\": %2").arg(printer, cups::lastMessage()));
    judgeNotFound(id);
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
    const auto watched = [&] {
        WatchedJob job;
        job.printer = printer;
        job.id = id;
        job.title = QString::fromUtf8(title);
        job.digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
        job.size = bytes.size();
        job.raw = qstrcmp(format, CUPS_FORMAT_RAW) == 0;
        job.piece = piece_;
        job.sinceMs = nowMs();
        return job;
    };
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
        noteCut({printer, id, QString::fromUtf8(title), sent ? CutStage::DocumentSent : CutStage::BeforeDocument, bytes.size()});
        // Its document is kept: should the server hold it and lose it
        // later, it prints again from there.
        if (sent) {
            WatchedJob job = watched();
            job.cut = true;
            watch_.accepted(std::move(job), bytes);
        }
        fail(QStringLiteral("The print server does not answer: %1").arg(lostMessage_));
    }
    lastError_ = ippGetStatusCode(answer.get());
    if (why.isEmpty() && lastError_ < IPP_STATUS_ERROR_BAD_REQUEST) {
        // Accepted, not yet on paper for good: watched, with its document,
        // on disk before the caller stores the piece's number.
        watch_.accepted(watched(), bytes);
        return;
    }
    if (why.isEmpty()) why = cups::lastMessage();
    // Refused by an answering server: the job it holds without its document
    // goes.
    if (!cancelOwn(printer, id, QString::fromUtf8(title)))
        noteCut({printer, id, QString::fromUtf8(title), CutStage::BeforeDocument, bytes.size()});
    fail(QStringLiteral("Cannot send job %1 to printer \"%2\": %3").arg(id).arg(printer, why));
}

}  // namespace kp::spool
