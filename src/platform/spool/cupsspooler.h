#pragma once
// The machine's print server (CUPS, through libcups): its queues are the
// installed printers. Documents (PDF) go through the queue's driver; raw jobs
// go to the device untouched (application/vnd.cups-raw). A queue without a
// driver is a raw queue: it takes printer bytes.
//
// The server is the one libcups finds: $CUPS_SERVER, else the system's.

#include "platform/spool/spooler.h"

#include <cups/http.h>

#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <utility>
#include <vector>

namespace kp::spool {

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
    // Sends the job's one document; throws, with the job cancelled, when it
    // did not reach the server whole.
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
    // an IPP error (lastError_ tells which).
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
    struct CutJobReport;
    // Get-Job-Attributes for a cut job's id; nullopt without an answer.
    std::optional<CutJobReport> lookUpCutJob(const CutJob& job) const;
    // Judges what the server reports of a cut job of the service; a job
    // held with the document the service handed over whole is released
    // when `mayRelease`.
    CutJobFate settle(const CutJob& job, QString& seen, bool mayRelease);
    // Release-Job for a cut job held with its document.
    CutJobFate release(const CutJob& job, QString& seen);
    // What the server reported of a job that is not the service's.
    static QString described(const CutJobReport& report);
    // Cancel-Job for a job that may still exist; true when answered.
    bool cancel(const QString& printer, int id) const;

    QList<CutJob> cut_;
    // Create-Jobs without an answer.
    QList<UnansweredCreate> created_;
    struct Link;  // the connection to the server
    std::unique_ptr<Link> link_;
    int scanDepth_ = 0;
    mutable std::unique_ptr<Scan> scan_;
};

}  // namespace kp::spool
