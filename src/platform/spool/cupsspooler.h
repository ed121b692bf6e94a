#pragma once
// The machine's print server (CUPS, through libcups): its queues are the
// installed printers. Documents (PDF) go through the queue's driver; raw jobs
// go to the device untouched (application/vnd.cups-raw). A queue without a
// driver is a raw queue: it takes printer bytes.
//
// The server is the one libcups finds: $CUPS_SERVER, else the system's.

#include "platform/spool/jobwatchlist.h"
#include "platform/spool/spooler.h"

#include <cups/http.h>

#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <utility>
#include <vector>

namespace kp::spool {

struct JobReport;

// Jobs are made on the queue's destination and its description
// (cupsCopyDestInfo). During a scan the spooler keeps, for the scan, the
// server's list of queues with their state (one request) and each queue's
// destination and description (one request a queue), so a job costs its
// Create-Job and Send-Document alone; a queue removed or paused meanwhile is
// found at Create-Job.
//
// Every request goes on the spooler's own connection (cups::Connection) and
// notes whether the server answered it (serverLost()): one that got no
// answer (none read, the connection closed, nothing moved for the stall
// time, a stop request) sets it with the reason, one answered, even with an
// IPP error, clears it. A queue list or description the server did not give
// is never kept for the scan: the next ask asks again.
class CupsSpooler final : public Spooler {
public:
    CupsSpooler();
    ~CupsSpooler() override;
    CupsSpooler(const CupsSpooler&) = delete;
    CupsSpooler& operator=(const CupsSpooler&) = delete;

    QStringList printers() const override;
    // The server's default destination.
    QString defaultPrinter() const override;
    std::optional<PrinterInfo> printerInfo(const QString& printer) const override;
    QList<JobInfo> jobs(const QString& printer, WhichJobs which = WhichJobs::Active) const override;
    int submitDocument(const QString& printer, const QString& title, const QByteArray& pdf) override;
    int submitRaw(const QString& printer, const QString& title, const QByteArray& bytes) override;
    int lastErrorCode() const override { return lastError_; }
    bool serverLost() const override { return lost_; }
    QString serverLostMessage() const override { return lost_ ? lostMessage_ : QString(); }
    // Asks the server for its default destination, a question it answers
    // whatever it holds; lastErrorCode() stays as it was.
    bool serverAnswers() override;
    void beginScan() override;
    void endScan() override;
    QList<CutJob> cutJobs() const override { return cut_; }
    void keepCutJobs(const QList<CutJob>& jobs) override;
    CutJobFate settleCutJob(const CutJob& job, QString& seen) override;
    QList<UnansweredCreate> unansweredCreates() const override { return created_; }
    void keepUnansweredCreates(const QList<UnansweredCreate>& jobs) override;
    CreateFate settleUnansweredCreate(const UnansweredCreate& job, QStringList& left) override;
    void setWatchFile(const QString& path, QStringList& lines) override;
    void setPiece(const QString& piece) override { piece_ = piece; }
    bool watching() const override { return !watch_.jobs().isEmpty() || !watch_.lost().isEmpty(); }
    bool settleWatchedJobs(QStringList& lines) override;
    const JobWatchList& watchList() const { return watch_; }
    // How long after its acceptance (or cancel) the server has surely
    // written a job's state (cupsd's DirtyCleanInterval is 30 s by default).
    void setSavedAfterMs(qint64 ms) { savedAfterMs_ = ms; }

    // How long a request may go without reading or writing anything before
    // the server counts as lost (cups::Connection::kDefaultStallMs).
    void setStallMs(int ms);

    // What CUPS names the driver of a queue that has none.
    static bool isRawModel(const QString& makeAndModel);
    // A device URI with its password masked ("smb://user:****@host/q").
    static QString maskedDeviceUri(const QString& uri);

    struct Destination;

private:
    // What a scan keeps.
    struct Scan {
        bool listed = false;
        int status = 0;  // of the list's request
        std::vector<PrinterInfo> queues;
        std::map<QString, std::unique_ptr<Destination>> destinations;
    };

    int submit(const QString& printer, const QString& title, const QByteArray& bytes, const char* format);
    // The queue's destination kept for the scan, else `own`, made for one
    // job; nullptr when the server did not describe the queue.
    Destination* destination(const QString& printer, std::unique_ptr<Destination>& own) const;
    // Create-Job on a queue by its name: the job's id; 0 when the queue is
    // gone; throws when the server made none.
    int createJobOn(const QString& printer, const QByteArray& title);
    // Send-Document into job `id` of a queue by its name.
    void sendDocumentTo(const QString& printer, int id, const QByteArray& title, const QByteArray& bytes,
                        const char* format);
    // Create-Job; the job's id, or throws when the server made none.
    int createJob(const Destination& d, const QString& printer, const QByteArray& title);
    // Sends the job's one document; throws, with the job cancelled, when it
    // did not reach the server whole. Accepted, the job is watched.
    void sendDocument(const Destination& d, const QString& printer, int id, const QByteArray& title,
                      const QByteArray& bytes, const char* format);
    // Runs `request` on the connection; it returns whether the server
    // answered. Without an answer the server is lost, after one more try on
    // a new connection when `again` and the kept one may only be stale.
    bool exchange(const std::function<bool(http_t*)>& request, bool again = true) const;
    // After a libcups call that gave no result: true when the server
    // answered it all the same (with an IPP error).
    bool answeredWithout(http_t* http) const;
    // The answer to a query `build` makes, nullptr when none came or it is
    // an IPP error (lastError_ tells which). Defined in cupsask.h.
    template <typename Build>
    auto ask(Build&& build) const;
    // The queues with their state, from the server (kept during a scan).
    const std::vector<PrinterInfo>& scannedQueues() const;
    std::vector<PrinterInfo> listQueues() const;
    mutable int lastError_ = 0;
    mutable bool lost_ = false;
    mutable QString lostMessage_;
    // A document without an answer: its job is cut.
    void noteCut(const CutJob& job);
    // Get-Job-Attributes for a job's id; nullopt without an answer, a
    // report of state 0 when the server does not know it.
    std::optional<JobReport> lookUpJob(int id) const;
    // Judges what the server reports of a cut job of the service; a job
    // held with the document the service handed over whole is released
    // when `mayRelease`.
    CutJobFate settle(const CutJob& job, QString& seen, bool mayRelease);
    // Release-Job for a cut job held with its document.
    CutJobFate release(const CutJob& job, QString& seen);
    // Release-Job: the IPP status, nullopt without an answer.
    std::optional<int> releaseJob(int id) const;
    // The wall clock, ms since the epoch: the server's own writing goes by it.
    static qint64 nowMs();
    // What the server reported of a job that is not the service's.
    static QString described(const JobReport& report);
    // Cancel-Job for a job that may still exist; true when answered.
    bool cancel(const QString& printer, int id) const;
    // Cancels a job of the service's and watches it until the cancel is
    // surely written; true when answered.
    bool cancelOwn(const QString& printer, int id, const QString& title);
    // The lists the recovery keeps, on disk at every change.
    void persistRecovery();

    // The watch (cupswatch.cpp).
    // Lost: printed again; LostCancel: the service's own job without the
    // document sent, cancelled and printed again.
    enum class Verdict { Keep, Drop, Lost, LostCancel };
    // What the server reports of the watched jobs (one Get-Jobs naming
    // them); nullopt without an answer.
    std::optional<std::map<int, JobReport>> watchedReports() const;
    // Judges every watched job; false without an answer.
    bool judgeWatched(QStringList& lines);
    // Tells lost from purged jobs and prints the lost ones again.
    bool printLost(QStringList& lines);
    Verdict judge(WatchedJob& job, const JobReport& report, qint64 now, QStringList& lines);
    Verdict judgeCancelled(const WatchedJob& job, const JobReport& report, qint64 now, QStringList& lines);
    // The jobs not found are lost when the server gives ids again: a
    // Create-Job answered with `id` tells it.
    void judgeNotFound(int id);
    // Prints a lost job's document again, in job `made` when one was made
    // for it; false without an answer.
    bool printAgain(const WatchedJob& job, int made, QStringList& lines);
    // What a watched job printed, for the text log.
    static QString pieceOf(const WatchedJob& job);
    JobWatchList watch_;
    QString piece_;
    qint64 savedAfterMs_ = 60000;
    bool otherUserNoted_ = false;

    QList<CutJob> cut_;
    // Create-Jobs without an answer.
    QList<UnansweredCreate> created_;
    struct Link;  // the connection to the server
    std::unique_ptr<Link> link_;
    int scanDepth_ = 0;
    mutable std::unique_ptr<Scan> scan_;
};

}  // namespace kp::spool
