#pragma once
// A print server that goes away and comes back, over another spooler (the
// folder printers). While `down` it answers as the CUPS spooler does when
// its server does not answer: no printers, no printer, no jobs, every submit
// refused (kp::Error, nothing reaches the inner spooler), serverLost() with
// libcups' message, serverAnswers() false. While up it hands everything to
// the inner spooler. It is the process spooler for its life; the one
// installed before comes back afterwards.
//
//   DownServerSpooler server(folders);   // renderers print through `server`
//   server.down = true;                  // stopped; false: started again
//   server.goDownAt = "菜條號: 0002";     // goes away at that document
//
// `goDownAt` takes the server away at a submit: the first one whose title
// holds it fails as a Send-Document cut off by the server going away (not
// on paper) and leaves the server down. With `afterAccepted` the inner
// spooler takes that document first (it is on paper) and the server goes
// away after it. With `cutsJob` the failed submit leaves a cut job
// (cutJobs()); `cutJobKept` says whether the server holds its document (the
// inner spooler takes it, and asked about it the server says so) or lost it
// (nothing reaches the inner spooler; asked, it is cancelled).

#include "platform/core/error.h"
#include "platform/spool/processspooler.h"
#include "platform/spool/spooler.h"

#include <QString>

namespace kp::test {

class DownServerSpooler final : public spool::Spooler {
public:
    explicit DownServerSpooler(spool::Spooler& inner) : inner_(inner), before_(spool::setSpooler(this)) {}
    ~DownServerSpooler() override { spool::setSpooler(before_); }
    DownServerSpooler(const DownServerSpooler&) = delete;
    DownServerSpooler& operator=(const DownServerSpooler&) = delete;

    // What libcups says for a server that is stopped or restarting.
    static QString lostMessage() { return QStringLiteral("Bad file descriptor"); }

    QStringList printers() const override { return answered() ? inner_.printers() : QStringList(); }
    QString defaultPrinter() const override { return answered() ? inner_.defaultPrinter() : QString(); }
    std::optional<spool::PrinterInfo> printerInfo(const QString& p) const override {
        return answered() ? inner_.printerInfo(p) : std::nullopt;
    }
    QList<spool::JobInfo> jobs(const QString& p, spool::WhichJobs which) const override {
        return answered() ? inner_.jobs(p, which) : QList<spool::JobInfo>();
    }
    QString profileText(const QString& p) const override { return down ? QString() : inner_.profileText(p); }
    int submitDocument(const QString& printer, const QString& title, const QByteArray& pdf) override {
        return submit(title, [&] { return inner_.submitDocument(printer, title, pdf); });
    }
    int submitRaw(const QString& printer, const QString& title, const QByteArray& bytes) override {
        return submit(title, [&] { return inner_.submitRaw(printer, title, bytes); });
    }
    void beginScan() override { inner_.beginScan(); }
    void endScan() override { inner_.endScan(); }
    bool serverLost() const override { return down; }
    QString serverLostMessage() const override { return down ? lostMessage() : QString(); }
    bool serverAnswers() override { return answered() && inner_.serverAnswers(); }
    int lastErrorCode() const override { return down ? kServiceUnavailable : inner_.lastErrorCode(); }

    QList<spool::CutJob> cutJobs() const override { return cut_; }
    void keepCutJobs(const QList<spool::CutJob>& jobs) override {
        for (const spool::CutJob& job : jobs)
            if (!cut_.contains(job)) cut_ << job;
    }
    spool::CutJobFate settleCutJob(const spool::CutJob& job, QString& seen) override {
        if (!answered()) return spool::CutJobFate::Unanswered;
        cut_.removeAll(job);
        ++settled;
        const bool kept = keptJobs_.contains(job.id);
        seen = kept ? QStringLiteral("completed") : QStringLiteral("without its document");
        return kept ? spool::CutJobFate::OnPaper : spool::CutJobFate::Cancelled;
    }
    // A new process: it knows of no cut job but what it is given.
    void forgetCutJobs() { cut_.clear(); }

    bool down = false;
    QString goDownAt;
    bool afterAccepted = false;
    bool cutsJob = false;
    bool cutJobKept = false;
    // The cut jobs asked about.
    int settled = 0;
    // The requests the server did not answer (the one it went away in too).
    mutable int unanswered = 0;

private:
    static constexpr int kServiceUnavailable = 0x0502;

    bool answered() const {
        if (down) ++unanswered;
        return !down;
    }
    template <typename Submit>
    int submit(const QString& title, Submit&& toInner) {
        if (!answered()) throw Error(err::PrinterError, QStringLiteral("Cannot create a job: ") + lostMessage());
        if (goDownAt.isEmpty() || !title.contains(goDownAt)) return toInner();
        goDownAt.clear();
        const int job = afterAccepted || (cutsJob && cutJobKept) ? toInner() : 0;
        down = true;
        if (afterAccepted) return job;
        if (cutsJob) {
            const int id = kCutIds + static_cast<int>(cut_.size()) + settled;
            cut_ << spool::CutJob{QStringLiteral("cut"), id, title, spool::CutStage::BeforeDocument};
            if (cutJobKept) keptJobs_ << id;
        }
        ++unanswered;
        throw Error(err::PrinterError, QStringLiteral("Cannot send the job: Invalid argument"));
    }

    static constexpr int kCutIds = 9000;
    spool::Spooler& inner_;
    spool::Spooler* before_;
    QList<spool::CutJob> cut_;
    QList<int> keptJobs_;
};

}  // namespace kp::test
