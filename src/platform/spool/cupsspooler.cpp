#include "platform/spool/cupsspooler.h"

#include "platform/core/error.h"
#include "platform/spool/cupsrequest.h"
#include "platform/text/mask.h"

#include <cups/cups.h>

#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace kp::spool {
namespace {

using cups::Request;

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

    // The queue's description from the server; nullptr when the server does
    // not describe it (see cups::lastMessage()).
    static std::unique_ptr<Destination> describe(const QString& printer) {
        auto d = std::make_unique<Destination>();
        const QByteArray name = printer.toUtf8();
        d->count = cupsAddDest(name.constData(), nullptr, 0, &d->dests);
        cups_dest_t* dest = cupsGetDest(name.constData(), nullptr, d->count, d->dests);
        if (!dest) return nullptr;
        // With the queue's URI given, libcups asks the server for the
        // description alone, not for the destination first.
        const QByteArray uri = cups::printerUri(printer);
        dest->num_options = cupsAddOption("printer-uri-supported", uri.constData(), dest->num_options, &dest->options);
        d->info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
        if (!d->info) return nullptr;
        return d;
    }
    cups_dest_t* dest() const { return dests; }
};

CupsSpooler::CupsSpooler() = default;
CupsSpooler::~CupsSpooler() = default;

void CupsSpooler::beginScan() {
    if (scanDepth_++ == 0) scan_ = std::make_unique<Scan>();
}

void CupsSpooler::endScan() {
    if (scanDepth_ > 0 && --scanDepth_ == 0) scan_.reset();
}

void CupsSpooler::noteAnswer() const {
    // A request that broke inside libcups reached no server: the connection
    // libcups kept may have died with a server that stopped since. Only a
    // connection of its own tells whether the server is still there.
    if (cups::lastBrokeInside()) {
        QString why;
        lost_ = !cups::answersOnOwnConnection(why);
        lostMessage_ = lost_ ? why : QString();
        return;
    }
    lost_ = cups::lastUnanswered();
    lostMessage_ = lost_ ? cups::lastMessage() : QString();
}

bool CupsSpooler::serverAnswers() {
    Request(IPP_OP_CUPS_GET_DEFAULT).keyword("requested-attributes", "printer-name").send();
    noteAnswer();
    return !lost_;
}

std::vector<PrinterInfo> CupsSpooler::listQueues() const {
    auto answer = Request(IPP_OP_CUPS_GET_PRINTERS).keywords("requested-attributes", kPrinterAttributes).send();
    lastError_ = cups::lastStatus();
    noteAnswer();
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
        auto answer = Request(IPP_OP_CUPS_GET_PRINTERS).keyword("requested-attributes", "printer-name").send();
        lastError_ = cups::lastStatus();
        noteAnswer();
        if (!answer) return names;
        for (const auto& group : cups::groupsOf(answer.get(), IPP_TAG_PRINTER))
            if (const QString name = group.text("printer-name"); !name.isEmpty()) names << name;
    }
    // Plain code-unit order: stable on every machine, whatever the locale.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseSensitive) < 0; });
    return names;
}

QString CupsSpooler::defaultPrinter() const {
    auto answer = Request(IPP_OP_CUPS_GET_DEFAULT).keyword("requested-attributes", "printer-name").send();
    lastError_ = cups::lastStatus();
    noteAnswer();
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
    auto answer = Request(IPP_OP_GET_PRINTER_ATTRIBUTES)
                      .uri("printer-uri", cups::printerUri(printer))
                      .keywords("requested-attributes", kPrinterAttributes)
                      .send();
    lastError_ = cups::lastStatus();
    noteAnswer();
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
    auto answer = Request(IPP_OP_GET_JOBS)
                      .uri("printer-uri", cups::printerUri(printer))
                      .keyword("which-jobs", which == WhichJobs::All ? "all" : "not-completed")
                      .keywords("requested-attributes",
                                {"job-id", "job-name", "job-state", "job-impressions", "job-printer-state-message", "job-printer-uri"})
                      .send();
    lastError_ = cups::lastStatus();
    noteAnswer();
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
    const QByteArray jobTitle = title.toUtf8();
    std::unique_ptr<Destination> own;
    const Destination* d = destination(printer, own);
    int id = 0;
    QString why = cups::lastMessage();
    if (d) {
        cupsCreateDestJob(CUPS_HTTP_DEFAULT, d->dest(), d->info, &id, jobTitle.constData(), 0, nullptr);
        lastError_ = cups::lastStatus();
        why = cups::lastMessage();
        noteAnswer();
    }
    if (id <= 0) fail(QStringLiteral("Cannot create a job on printer \"%1\": %2").arg(printer, why));
    sendDocument(*d, printer, id, jobTitle, bytes, format);
    return id;
}

CupsSpooler::Destination* CupsSpooler::destination(const QString& printer, std::unique_ptr<Destination>& own) const {
    if (!scan_) {
        own = Destination::describe(printer);
        noteAnswer();
        return own.get();
    }
    auto& kept = scan_->destinations[printer];
    if (!kept) {
        kept = Destination::describe(printer);
        noteAnswer();
    }
    return kept.get();
}

void CupsSpooler::sendDocument(const Destination& d, const QString& printer, int id, const QByteArray& title,
                               const QByteArray& bytes, const char* format) {
    bool sent = cupsStartDestDocument(CUPS_HTTP_DEFAULT, d.dest(), d.info, id, title.constData(), format, 0, nullptr, 1) ==
                HTTP_STATUS_CONTINUE;
    if (sent && !bytes.isEmpty())
        sent = cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.constData(), static_cast<size_t>(bytes.size())) == HTTP_STATUS_CONTINUE;
    // The document is on paper only when the server answered its own
    // request: libcups' last status may still be the Create-Job's
    // "successful-ok" when no answer came at all (the server went away
    // while the document went out), so the answer itself is read here.
    const cups::IppPtr answer(cupsGetResponse(CUPS_HTTP_DEFAULT, cups::printerResource(printer).constData()));
    const int status = answer ? ippGetStatusCode(answer.get()) : IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
    lastError_ = status;
    if (answer && sent && status < IPP_STATUS_ERROR_BAD_REQUEST) {
        lost_ = false;
        lostMessage_.clear();
        return;
    }
    const QString why = answer ? cups::lastMessage() : QStringLiteral("no answer to the document");
    // The job the server may hold without its document goes; the cancel
    // also tells whether the server is still there.
    cupsCancelJob2(CUPS_HTTP_DEFAULT, printer.toUtf8().constData(), id, 0);
    noteAnswer();
    if (!answer && !lost_) {
        // The server is back, the document unanswered: not on paper, and
        // the round waits as for any request without an answer.
        lost_ = true;
        lostMessage_ = why;
    }
    fail(QStringLiteral("Cannot send job %1 to printer \"%2\": %3").arg(id).arg(printer, why));
}

}  // namespace kp::spool
