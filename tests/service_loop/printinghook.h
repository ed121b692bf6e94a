/*
 * Stands in front of another spooler, passing each call on to it, and runs a one-time callback
 * after a matching job has been handed over. That lets a test add rows or take the server down in
 * the middle of a round. The inner spooler must outlive the hook, which calls it throughout and
 * makes it current again at the end.
 */
#pragma once
// Folder printers with a hook that runs as each document is handed over:
// "while the ticket prints".

#include "platform/spool/processspooler.h"
#include "platform/spool/spooler.h"

#include <functional>
#include <utility>

namespace kp::test {

class PrintingHook final : public spool::Spooler {
public:
    explicit PrintingHook(spool::Spooler& inner) : inner_(inner) { spool::setSpooler(this); }
    ~PrintingHook() override { spool::setSpooler(&inner_); }
    QStringList printers() const override { return inner_.printers(); }
    std::optional<spool::PrinterInfo> printerInfo(const QString& p) const override { return inner_.printerInfo(p); }
    QList<spool::JobInfo> jobs(const QString& p, spool::WhichJobs which) const override { return inner_.jobs(p, which); }
    QString profileText(const QString& p) const override { return inner_.profileText(p); }
    bool serverLost() const override { return inner_.serverLost(); }
    QString serverLostMessage() const override { return inner_.serverLostMessage(); }
    bool serverAnswers() override { return inner_.serverAnswers(); }
    QList<spool::CutJob> cutJobs() const override { return inner_.cutJobs(); }
    void keepCutJobs(const QList<spool::CutJob>& jobs) override { inner_.keepCutJobs(jobs); }
    spool::CutJobFate settleCutJob(const spool::CutJob& job, QString& seen) override { return inner_.settleCutJob(job, seen); }
    int submitDocument(const QString& printer, const QString& title, const QByteArray& pdf) override {
        const int job = inner_.submitDocument(printer, title, pdf);
        // The inner spooler already has the job here, so a callback that stops the server affects
        // only what comes after it. The exchange empties the member before the call, so the
        // callback may arm itself again for a later document.
        if (whilePrinting && title.contains(onlyWith)) std::exchange(whilePrinting, nullptr)();
        return job;
    }
    int submitRaw(const QString& printer, const QString& title, const QByteArray& bytes) override {
        const int job = inner_.submitRaw(printer, title, bytes);
        if (whilePrinting && withRaw && title.contains(onlyWith)) std::exchange(whilePrinting, nullptr)();
        return job;
    }
    // Runs once, after the first document (or raw job, with `withRaw`) whose
    // title holds `onlyWith`.
    std::function<void()> whilePrinting;
    // Left unset it matches any title, because QString::contains finds an empty text everywhere.
    QString onlyWith;
    bool withRaw = false;

private:
    spool::Spooler& inner_;
};

}  // namespace kp::test
