// The watch over the jobs the server accepted, until it has them for good:
// a crash or a power cut of the server loses the jobs whose state it had not
// written yet, and brings back held, or cancelled ones undone.

#include "platform/core/error.h"
#include "platform/spool/cupsask.h"
#include "platform/spool/cupsconnection.h"
#include "platform/spool/cupsjobs.h"
#include "platform/spool/cupsspooler.h"
#include "platform/text/rawsafe.h"

#include <cups/cups.h>

#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <utility>

namespace kp::spool {
namespace {

using cups::Request;

bool activeState(int state) {
    return state == IPP_JSTATE_PENDING || state == IPP_JSTATE_HELD || state == IPP_JSTATE_PROCESSING ||
           state == IPP_JSTATE_STOPPED;
}

// The lastError_ of the calls before a settle stays as it was.
struct KeepError {
    int& error;
    int before;
    ~KeepError() { error = before; }
};

}  // namespace

QString CupsSpooler::pieceOf(const WatchedJob& job) {
    const QString name = job.printer + u'-' + QString::number(job.id) + u'(' + text::rawSafe(job.title) + u')';
    return job.piece.isEmpty() ? name : name + u' ' + text::rawSafe(job.piece);
}

void CupsSpooler::setWatchFile(const QString& path, QStringList& lines) {
    lines.clear();
    watch_.setPath(path);
    QString why;
    if (!watch_.load(why))
        lines << QStringLiteral("列印工作監看清單無法使用, 已改名保存:") + path + QStringLiteral(", 原因:") + why;
    // What a run that ended without a stop (a crash, a power cut) left joins
    // what this run holds.
    for (const CutJob& job : watch_.cutJobs())
        if (!cut_.contains(job)) cut_ << job;
    for (const UnansweredCreate& job : watch_.creates())
        if (!created_.contains(job)) created_ << job;
    persistRecovery();
}

bool CupsSpooler::settleWatchedJobs(QStringList& lines) {
    lines.clear();
    // An idle scan asks nothing; a cut job is the crash recovery's first.
    const auto watched = [](const WatchedJob& w) { return !w.cut; };
    if (std::none_of(watch_.jobs().begin(), watch_.jobs().end(), watched) && watch_.lost().isEmpty()) return true;
    const KeepError keep{lastError_, lastError_};
    return judgeWatched(lines) && printLost(lines);
}

std::optional<std::map<int, JobReport>> CupsSpooler::watchedReports() const {
    std::map<int, JobReport> reports;
    std::vector<int> ids;
    for (const WatchedJob& w : watch_.jobs())
        if (!w.cut && std::find(ids.begin(), ids.end(), w.id) == ids.end()) ids.push_back(w.id);
    // One question for all of them; completed jobs are answered too. The
    // server refuses the whole question for an id it does not know, naming
    // it ("Job #12 does not exist."): that one is not found, and the rest
    // are asked again.
    static const QRegularExpression named(QStringLiteral("#(\\d+)"));
    while (!ids.empty()) {
        auto answer = ask([&] {
            return std::move(Request(IPP_OP_GET_JOBS)
                                 .uri("printer-uri", QByteArrayLiteral("ipp://localhost/"))
                                 .integers("job-ids", ids)
                                 .keywords("requested-attributes", cups::kJobReportAttributes));
        });
        if (lost_) return std::nullopt;
        if (answer) {
            for (const auto& g : cups::groupsOf(answer.get(), IPP_TAG_JOB)) {
                const JobReport r = cups::jobReportOf(g);
                reports[r.id] = r;
            }
            break;
        }
        const int unknown = lastError_ == kIppNotFound ? named.match(cups::lastMessage()).captured(1).toInt() : 0;
        const auto it = std::find(ids.begin(), ids.end(), unknown);
        if (it == ids.end()) break;  // each one left is asked by itself
        reports[unknown] = JobReport{};
        ids.erase(it);
    }
    return reports;
}

bool CupsSpooler::judgeWatched(QStringList& lines) {
    const std::optional<std::map<int, JobReport>> reports = watchedReports();
    if (!reports) return false;
    const qint64 now = nowMs();
    const JobWatchList::Batch once(watch_);
    const QList<WatchedJob> jobs = watch_.jobs();  // the list changes below
    for (WatchedJob w : jobs) {
        if (w.cut) continue;
        JobReport r;
        if (const auto it = reports->find(w.id); it != reports->end()) {
            r = it->second;
        } else {
            // Not in the answer: asked by itself, so "not found" is the
            // server's word for this id.
            const std::optional<JobReport> one = lookUpJob(w.id);
            if (!one) return false;
            r = *one;
        }
        const WatchedJob before = w;
        const Verdict v = w.cancelled ? judgeCancelled(w, r, now, lines) : judge(w, r, now, lines);
        if (lost_) return false;
        switch (v) {
        case Verdict::Drop: watch_.drop(w.printer, w.id); break;
        case Verdict::Lost: watch_.markLost(w.printer, w.id); break;
        case Verdict::LostCancel:
            // Printed again from the copy kept; the job itself goes, and is
            // watched as cancelled.
            watch_.markLost(w.printer, w.id);
            if (!cancelOwn(w.printer, w.id, w.title)) return false;
            break;
        case Verdict::Keep:
            if (w.notFound != before.notFound || w.user != before.user || w.sinceMs != before.sinceMs) watch_.update(w);
            break;
        }
    }
    return true;
}

bool CupsSpooler::printLost(QStringList& lines) {
    // A job the server does not know was lost if the server gives its id
    // again, purged if not: the answer to a Create-Job tells. Without one
    // since, the service makes it, for the first such job's own reprint.
    int made = 0;
    QString madeOn;
    QString madeTitle;
    const QList<WatchedJob> jobs = watch_.jobs();  // the Create-Job changes the list
    const auto unknown = std::find_if(jobs.begin(), jobs.end(),
                                      [](const WatchedJob& w) { return w.notFound && !w.cancelled && !w.cut; });
    if (unknown != jobs.end()) {
        try {
            made = createJobOn(unknown->printer, cups::jobNameOf(unknown->title));
        } catch (...) {
            if (lost_) return false;
        }
        if (made > 0) {
            madeOn = unknown->printer;
            madeTitle = QString::fromUtf8(cups::jobNameOf(unknown->title));
        } else {
            lines << QStringLiteral("列印伺服器上的列印工作無法確認(無法建立列印工作):") + pieceOf(*unknown);
            watch_.drop(unknown->printer, unknown->id);
        }
    }
    const QList<WatchedJob> lost = watch_.lost();
    for (const WatchedJob& w : lost) {
        // The job made carries the name it was made with: it serves a lost
        // job of that queue and name only, or the name would tell it apart.
        const bool useMade = made > 0 && w.printer == madeOn && QString::fromUtf8(cups::jobNameOf(w.title)) == madeTitle;
        if (!printAgain(w, useMade ? made : 0, lines)) return false;
        if (useMade) made = 0;
    }
    // The job made serves no lost one (the job was purged): it goes.
    return made == 0 || cancelOwn(madeOn, made, madeTitle);
}

CupsSpooler::Verdict CupsSpooler::judge(WatchedJob& w, const JobReport& r, qint64 now, QStringList& lines) {
    if (r.state == 0) {
        w.notFound = true;
        return Verdict::Keep;
    }
    w.notFound = false;
    // Another job under its id, or one of another user: the server lost
    // this one and gave its id again. That job is left alone.
    // A finished job the server keeps in its history may be reported
    // without its queue and name: only those it does report must match.
    const bool finished = !activeState(r.state);
    const auto differs = [finished](const QString& reported, const QString& own) {
        return reported.isEmpty() ? !finished : reported != own;
    };
    if (differs(r.queue, w.printer) || differs(r.name, w.title) || r.user.isEmpty() ||
        (!w.user.isEmpty() && r.user != w.user))
        return Verdict::Lost;
    if (w.user.isEmpty()) {
        // A server that records the service's jobs under another name (a
        // remote server mapping root to "remroot") is set up so: told once,
        // and that name is the job's from now on.
        if (r.user != cups::serviceUser() && !std::exchange(otherUserNoted_, true))
            lines << QStringLiteral("列印伺服器以其他使用者名稱記錄本服務的列印工作:") + text::rawSafe(r.user) +
                         QStringLiteral("(本服務:") + cups::serviceUser() + u')';
        w.user = r.user;
    }
    const bool otherSize = r.kOctets > 0 && r.kOctets != cups::kOctetsOf(w.size);
    const bool withoutOwnDocument = r.documents == 0 || otherSize;
    switch (r.state) {
    case IPP_JSTATE_COMPLETED: return Verdict::Drop;
    case IPP_JSTATE_CANCELED:
    case IPP_JSTATE_ABORTED:
        // Someone cancelled it, or the printer gave it up: not printed again
        // by itself.
        lines << QStringLiteral("列印工作已被取消或中止(%1), 不再重印:").arg(cups::stateWord(r.state)) + pieceOf(w);
        return Verdict::Drop;
    case IPP_JSTATE_HELD:
        if (withoutOwnDocument) break;
        if (r.holdAskedFor()) {
            if (now - w.sinceMs < savedAfterMs_) return Verdict::Keep;
            lines << QStringLiteral("列印工作由他人保留, 不予處理:") + pieceOf(w);
            return Verdict::Drop;
        }
        // A hold nobody asked for: the server came back with the state of
        // the job's Create-Job. Its document is the one it accepted.
        if (const std::optional<int> status = releaseJob(w.id); !status) {
            return Verdict::Keep;
        } else if (*status < kIppFirstError) {
            lines << QStringLiteral("列印伺服器重啟後保留的列印工作已放行:") + pieceOf(w);
            w.sinceMs = now;  // the release is a state of its own to be written
        } else if (*status != kIppNotPossible) {
            lines << QStringLiteral("列印伺服器保留的列印工作無法放行:") + pieceOf(w) + u' ' +
                         QString::fromUtf8(ippErrorString(static_cast<ipp_status_t>(*status)));
            return Verdict::Drop;
        }
        return Verdict::Keep;
    default:
        if (withoutOwnDocument && activeState(r.state)) break;
        return now - w.sinceMs >= savedAfterMs_ ? Verdict::Drop : Verdict::Keep;
    }
    // The service's job without the document it sent will never print it:
    // it goes, and the piece prints again.
    return Verdict::LostCancel;
}

CupsSpooler::Verdict CupsSpooler::judgeCancelled(const WatchedJob& w, const JobReport& r, qint64 now,
                                                  QStringList& lines) {
    const bool written = now - w.sinceMs >= savedAfterMs_;
    // Cancelled (or gone) as it should be: watched until surely written.
    if (r.state == 0 || !activeState(r.state)) return written ? Verdict::Drop : Verdict::Keep;
    // Its id is another job's now (another user's, or one of the service's
    // own still being asked about): this one cannot come back.
    if (std::any_of(cut_.begin(), cut_.end(), [&](const CutJob& c) { return c.id == w.id; }) ||
        !cups::isServiceJob(r.queue, r.name, r.user, w.printer, w.title, w.user.isEmpty() ? cups::serviceUser() : w.user))
        return Verdict::Drop;
    // A lost state undid the cancel: done again, and watched again.
    if (!cancelOwn(w.printer, w.id, w.title)) return Verdict::Keep;
    lines << QStringLiteral("已取消的列印工作在列印伺服器重啟後又出現, 已再次取消:") + pieceOf(w);
    return Verdict::Keep;
}

void CupsSpooler::judgeNotFound(int id) {
    const QList<WatchedJob> jobs = watch_.jobs();
    for (const WatchedJob& w : jobs) {
        if (!w.notFound || w.cancelled || w.cut) continue;
        // Given again: the server lost it. Never given again: it was purged
        // from the server's history after it finished.
        if (w.id >= id) watch_.markLost(w.printer, w.id);
        else watch_.drop(w.printer, w.id);
    }
}

bool CupsSpooler::printAgain(const WatchedJob& w, int made, QStringList& lines) {
    const QByteArray document = watch_.document(w);
    if (document.isEmpty()) {
        if (made > 0 && !cancelOwn(w.printer, made, w.title)) return false;
        lines << QStringLiteral("列印伺服器遺失的列印工作沒有保存的文件, 無法重印:") + pieceOf(w);
        watch_.forgetLost(w);
        return true;
    }
    const QString pieceBefore = std::exchange(piece_, w.piece);
    int id = made;
    QString why;
    try {
        if (made > 0) {
            sendDocumentTo(w.printer, made, cups::jobNameOf(w.title), document, w.raw ? CUPS_FORMAT_RAW : CUPS_FORMAT_PDF);
        } else {
            id = w.raw ? submitRaw(w.printer, w.title, document) : submitDocument(w.printer, w.title, document);
        }
    } catch (const Error& e) {
        why = QString::fromStdString(e.what());
    } catch (...) {
        why = QStringLiteral("unknown error");
    }
    piece_ = pieceBefore;
    // The server went away meanwhile: tried again once it answers (the
    // cut job, if any, is asked about as every cut job is).
    if (lost_) return false;
    if (!why.isEmpty()) {
        lines << QStringLiteral("列印伺服器遺失的列印工作無法重印:") + pieceOf(w) + QStringLiteral(", 原因:") + why;
    } else {
        lines << QStringLiteral("列印伺服器遺失的列印工作已重新列印(新工作 %1-%2):").arg(w.printer).arg(id) + pieceOf(w);
    }
    watch_.forgetLost(w);
    return true;
}

}  // namespace kp::spool
