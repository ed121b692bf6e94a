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

}  // namespace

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
    auto answer = Request(IPP_OP_CUPS_GET_PRINTERS).keyword("requested-attributes", "printer-name").send();
    lastError_ = cups::lastStatus();
    QStringList names;
    if (!answer) return names;
    for (const auto& group : cups::groupsOf(answer.get(), IPP_TAG_PRINTER)) {
        const QString name = group.text("printer-name");
        if (!name.isEmpty()) names << name;
    }
    // Plain code-unit order: stable on every machine, whatever the locale.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseSensitive) < 0; });
    return names;
}

QString CupsSpooler::defaultPrinter() const {
    auto answer = Request(IPP_OP_CUPS_GET_DEFAULT).keyword("requested-attributes", "printer-name").send();
    lastError_ = cups::lastStatus();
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
    auto answer = Request(IPP_OP_GET_PRINTER_ATTRIBUTES)
                      .uri("printer-uri", cups::printerUri(printer))
                      .keywords("requested-attributes",
                                {"printer-name", "printer-make-and-model", "device-uri", "printer-location", "printer-info",
                                 "printer-state", "printer-state-reasons", "printer-state-message"})
                      .send();
    lastError_ = cups::lastStatus();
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
    PrinterInfo info;
    info.name = printer;
    info.makeAndModel = g.text("printer-make-and-model");
    info.deviceUri = maskedDeviceUri(g.text("device-uri"));
    info.location = g.text("printer-location");
    info.info = g.text("printer-info");
    info.state = printerStateOf(g.integer("printer-state", IPP_PSTATE_IDLE));
    info.stateReasons = g.texts("printer-state-reasons");
    info.stateReasons.removeAll(QStringLiteral("none"));
    info.stateMessage = g.text("printer-state-message");
    info.rawQueue = isRawModel(info.makeAndModel);
    return info;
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
    if (!printerInfo(printer)) fail(QStringLiteral("Printer \"%1\" is not installed").arg(printer));
    const QByteArray name = printer.toUtf8();
    const QByteArray jobTitle = title.toUtf8();
    const int id = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), jobTitle.constData(), 0, nullptr);
    lastError_ = cups::lastStatus();
    if (id <= 0) fail(QStringLiteral("Cannot create a job on printer \"%1\": %2").arg(printer, cups::lastMessage()));

    bool sent = cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), id, jobTitle.constData(), format, 1) == HTTP_STATUS_CONTINUE;
    if (sent && !bytes.isEmpty())
        sent = cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.constData(), static_cast<size_t>(bytes.size())) == HTTP_STATUS_CONTINUE;
    // Finishing also closes a document whose data could not be sent.
    const ipp_status_t finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData());
    lastError_ = static_cast<int>(finished);
    if (!sent || finished >= IPP_STATUS_ERROR_BAD_REQUEST) {
        const QString why = cups::lastMessage();
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), id, 0);
        fail(QStringLiteral("Cannot send job %1 to printer \"%2\": %3").arg(id).arg(printer, why));
    }
    return id;
}

}  // namespace kp::spool
