#pragma once
// The machine's print server (CUPS, through libcups): its queues are the
// installed printers. Documents (PDF) go through the queue's driver; raw jobs
// go to the device untouched (application/vnd.cups-raw). A queue without a
// driver is a raw queue: it takes printer bytes.
//
// The server is the one libcups finds: $CUPS_SERVER, else the system's.

#include "platform/spool/spooler.h"

#include <map>
#include <memory>
#include <vector>

namespace kp::spool {

// Jobs are made on the queue's destination and its description
// (cupsCopyDestInfo). During a scan the spooler keeps, for the scan, the
// server's list of queues with their state (one request) and each queue's
// destination and description (one request a queue), so a job costs its
// Create-Job and Send-Document alone; a queue removed or paused meanwhile is
// found at Create-Job.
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
    void beginScan() override;
    void endScan() override;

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
    // The queues with their state, from the server (kept during a scan).
    const std::vector<PrinterInfo>& scannedQueues() const;
    std::vector<PrinterInfo> listQueues() const;
    mutable int lastError_ = 0;
    int scanDepth_ = 0;
    mutable std::unique_ptr<Scan> scan_;
};

}  // namespace kp::spool
