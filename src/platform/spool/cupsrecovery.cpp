// The crash recovery of the exchanges an outage cut: a job created or sent
// without an answer, and a Create-Job that got none. Only the server can say
// what became of them; only the service's own jobs are touched.

#include "platform/spool/cupsask.h"
#include "platform/spool/cupsconnection.h"
#include "platform/spool/cupsjobs.h"
#include "platform/spool/cupsspooler.h"
#include "platform/text/rawsafe.h"

#include <cups/cups.h>

#include <algorithm>

namespace kp::spool {

using cups::Request;

void CupsSpooler::persistRecovery() {
    watch_.setCutJobs(cut_);
    watch_.setCreates(created_);
}

void CupsSpooler::keepUnansweredCreates(const QList<UnansweredCreate>& jobs) {
    for (const UnansweredCreate& job : jobs)
        if (!created_.contains(job)) created_ << job;
    persistRecovery();
}

CreateFate CupsSpooler::settleUnansweredCreate(const UnansweredCreate& job, QStringList& left) {
    left.clear();
    const int before = lastError_;
    auto answer = ask([&] {
        return std::move(Request(IPP_OP_GET_JOBS)
                             .uri("printer-uri", cups::printerUri(job.printer))
                             .keyword("which-jobs", "not-completed")
                             .keywords("requested-attributes", cups::kJobReportAttributes));
    });
    lastError_ = before;
    if (lost_) return CreateFate::Unanswered;
    bool cancelled = false;
    for (const auto& g : answer ? cups::groupsOf(answer.get(), IPP_TAG_JOB) : std::vector<cups::AttributeGroup>()) {
        const JobReport r = cups::jobReportOf(g);
        // The job made holds no document of the service's: any it holds is
        // a stale one of an earlier job under a reused id. Only a job under
        // that name can be it; one whose name the server hides might be,
        // and is named. A job the service watches is another of its own.
        if (r.queue != job.printer || (!r.name.isEmpty() && r.name != job.title)) continue;
        const bool watched = std::any_of(watch_.jobs().begin(), watch_.jobs().end(), [&](const WatchedJob& w) {
            return w.printer == r.queue && w.id == r.id && !w.cancelled;
        });
        if (watched || std::any_of(cut_.begin(), cut_.end(), [&](const CutJob& c) { return c.id == r.id; })) continue;
        if (r.documents != 0 && (r.state != IPP_JSTATE_HELD || r.holdAskedFor())) continue;
        if (!cups::isServiceJob(r.queue, r.name, r.user, job.printer, job.title)) {
            left << cups::reportedJob(g);
        } else if (cancelOwn(job.printer, r.id, job.title)) {
            cancelled = true;
        } else {
            return CreateFate::Unanswered;
        }
    }
    created_.removeAll(job);
    persistRecovery();
    return cancelled ? CreateFate::Cancelled : CreateFate::Gone;
}

void CupsSpooler::noteCut(const CutJob& job) {
    if (!cut_.contains(job)) cut_ << job;
    persistRecovery();
}

void CupsSpooler::keepCutJobs(const QList<CutJob>& jobs) {
    for (const CutJob& job : jobs)
        if (job.id > 0 && !cut_.contains(job)) cut_ << job;
    persistRecovery();
}

std::optional<JobReport> CupsSpooler::lookUpJob(int id) const {
    cups::IppPtr answer;
    const bool answered = exchange([&](http_t* http) {
        answer = Request(IPP_OP_GET_JOB_ATTRIBUTES)
                     .uri("job-uri", cups::jobUri(id))
                     .keywords("requested-attributes", cups::kJobReportAttributes)
                     .send(http);
        return answer != nullptr;
    });
    if (!answered) return std::nullopt;
    JobReport report;
    if (ippGetStatusCode(answer.get()) >= kIppFirstError) return report;
    for (const auto& g : cups::groupsOf(answer.get(), IPP_TAG_JOB)) report = cups::jobReportOf(g);
    return report;
}

CutJobFate CupsSpooler::settleCutJob(const CutJob& job, QString& seen) {
    seen.clear();
    const int before = lastError_;
    const CutJobFate fate = settle(job, seen, true);
    lastError_ = before;
    if (fate != CutJobFate::Unanswered) {
        cut_.removeAll(job);
        persistRecovery();
        // Held by the server, it is watched from now on like any job it
        // accepted; otherwise its piece prints again anyway.
        const auto& jobs = watch_.jobs();
        const auto it = std::find_if(jobs.begin(), jobs.end(), [&](const WatchedJob& w) {
            return w.cut && w.printer == job.printer && w.id == job.id;
        });
        if (it != jobs.end()) {
            WatchedJob w = *it;
            if (fate == CutJobFate::OnPaper) {
                w.cut = false;
                w.sinceMs = nowMs();
                watch_.update(w);
            } else {
                watch_.drop(w.printer, w.id);
            }
        }
    }
    return fate;
}

CutJobFate CupsSpooler::settle(const CutJob& job, QString& seen, bool mayRelease) {
    const std::optional<JobReport> report = lookUpJob(job.id);
    if (!report) return CutJobFate::Unanswered;
    const int state = report->state;
    if (state == 0) {
        seen = QStringLiteral("not known to the server");
        return CutJobFate::Cancelled;
    }
    // Job ids are the server's: one of another queue, name or user is not
    // this job, whatever it holds.
    if (!cups::isServiceJob(report->queue, report->name, report->user, job.printer, job.title)) {
        seen = described(*report);
        return CutJobFate::NotOurs;
    }
    // A job whose document never went out whole cannot hold it: a document
    // the server reports is a stale file of an earlier job under the same
    // id (a server that crashed twice gives a lost job's id again). Nor can
    // one that holds a document of another size than the one sent: the last
    // write returned does not mean the server read it.
    const bool otherSize = job.size >= 0 && report->kOctets > 0 && report->kOctets != cups::kOctetsOf(job.size);
    const bool stale = report->documents >= 1 && (job.stage == CutStage::BeforeDocument || otherSize);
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
            // Someone asked for this hold: the job is theirs to release.
            if (report->holdAskedFor()) {
                const bool noHold = report->holdUntil.isEmpty() || report->holdUntil == u"no-hold";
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
    if (state != IPP_JSTATE_CANCELED && state != IPP_JSTATE_ABORTED && !cancelOwn(job.printer, job.id, job.title))
        return CutJobFate::Unanswered;
    return CutJobFate::Cancelled;
}

std::optional<int> CupsSpooler::releaseJob(int id) const {
    cups::IppPtr answer;
    if (!exchange([&](http_t* http) {
            answer = Request(IPP_OP_RELEASE_JOB).uri("job-uri", cups::jobUri(id)).send(http);
            return answer != nullptr;
        }))
        return std::nullopt;
    return ippGetStatusCode(answer.get());
}

CutJobFate CupsSpooler::release(const CutJob& job, QString& seen) {
    const std::optional<int> status = releaseJob(job.id);
    if (!status) return CutJobFate::Unanswered;
    if (*status < kIppFirstError) {
        seen = QStringLiteral("held, released");
        return CutJobFate::OnPaper;
    }
    // No longer held: it moved on meanwhile; asked once more.
    if (*status == kIppNotPossible) return settle(job, seen, false);
    seen = QStringLiteral("held, release refused: %1").arg(QString::fromUtf8(ippErrorString(static_cast<ipp_status_t>(*status))));
    return CutJobFate::NotOurs;
}

QString CupsSpooler::described(const JobReport& report) {
    const auto shown = [](const QString& value) {
        return value.isEmpty() ? QStringLiteral("hidden") : u'"' + text::rawSafe(value) + u'"';
    };
    return QStringLiteral("%1 in %2, job-name %3, user %4, not the service's, left")
        .arg(cups::stateWord(report.state), text::rawSafe(report.queue), shown(report.name), shown(report.user));
}

bool CupsSpooler::cancel(const QString& printer, int id) const {
    return exchange([&](http_t* http) {
        cupsCancelJob2(http, printer.toUtf8().constData(), id, 0);
        return answeredWithout(http) || cups::lastStatus() < IPP_STATUS_ERROR_BAD_REQUEST;
    });
}

bool CupsSpooler::cancelOwn(const QString& printer, int id, const QString& title) {
    if (!cancel(printer, id)) return false;
    // A server that loses its state brings a cancelled job back: it is
    // watched until the cancel is surely written.
    watch_.cancelled(printer, id, title, nowMs());
    return true;
}

}  // namespace kp::spool
