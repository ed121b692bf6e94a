/*
 * Translates between the print server's job attributes and the spooler's own terms. jobReportOf
 * copies an attribute group into a JobReport, from which holdAskedFor then tells whether a hold
 * was requested. printerOfJob gives the queue name for both that report and the log text of
 * reportedJob. No request is sent from here.
 */
#include "platform/spool/cupsjobs.h"

#include "platform/text/rawsafe.h"

#include <cups/cups.h>

#include <QUrl>

namespace kp::spool {
namespace cups {

QString printerOfJob(const QString& uri) {
    const QString marker = QStringLiteral("/printers/");
    const qsizetype at = uri.lastIndexOf(marker);
    // Decoded after the cut, so an escaped slash in the name cannot shift it:
    // ".../printers/Front%20Bar" gives "Front Bar". A URI without the marker gives an empty name.
    return at < 0 ? QString() : QUrl::fromPercentEncoding(uri.mid(at + marker.size()).toUtf8());
}

QByteArray jobNameOf(const QString& title) {
    // IPP limits a name to 255 bytes, not characters, so the UTF-8 form is measured.
    constexpr qsizetype kMaxName = 255;
    const QString safe = text::rawSafe(title);
    QByteArray name = safe.toUtf8();
    if (name.size() <= kMaxName) return name;
    // name[end] is the first byte to be cut off. While it continues a character, the cut moves
    // back to that character's start: after 254 ASCII letters a two-byte letter fills bytes 254
    // and 255, so the name ends at 254 bytes.
    qsizetype end = kMaxName;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    name.truncate(end);
    return name;
}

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
    // A state outside the list keeps its number in the text.
    default: return QStringLiteral("state %1").arg(ipp);
    }
}

QString serviceUser() { return QString::fromUtf8(cupsUser()); }

bool isServiceJob(const QString& queue, const QString& name, const QString& reportedUser, const QString& printer,
                  const QString& title, const QString& user) {
    // An empty title accepts any job name. An empty reported user never matches, even when `user`
    // is empty too, since it does not tell whose job it is.
    return queue == printer && (title.isEmpty() || name == title) && !reportedUser.isEmpty() && reportedUser == user;
}

QString reportedJob(const AttributeGroup& job) {
    const auto shown = [&](const char* attribute) {
        const QString value = text::rawSafe(job.text(attribute));
        // An empty value is shown as the bare word, without quotes, so it differs from a job
        // really named "hidden".
        return value.isEmpty() ? QStringLiteral("hidden") : u'"' + value + u'"';
    };
    return printerOfJob(job.text("job-printer-uri")) + u'-' + QString::number(job.integer("job-id")) +
           QStringLiteral("(name ") + shown("job-name") + QStringLiteral(", user ") +
           shown("job-originating-user-name") + u')';
}

}  // namespace cups

bool JobReport::holdAskedFor() const {
    // An empty value counts as no hold, yet the state reasons can still tell of one, so both are
    // looked at.
    const bool noHold = holdUntil.isEmpty() || holdUntil == u"no-hold";
    return !noHold || reasons.contains(u"job-hold-until-specified");
}

namespace cups {

JobReport jobReportOf(const AttributeGroup& g) {
    JobReport r;
    r.id = g.integer("job-id");
    r.state = g.integer("job-state");
    r.documents = g.integer("number-of-documents");
    // -1 tells a size that was not reported from a job of 0 K.
    r.kOctets = g.integer("job-k-octets", -1);
    r.queue = printerOfJob(g.text("job-printer-uri"));
    r.name = g.text("job-name");
    r.user = g.text("job-originating-user-name");
    r.holdUntil = g.text("job-hold-until");
    r.reasons = g.texts("job-state-reasons");
    return r;
}

}  // namespace cups
}  // namespace kp::spool
