#pragma once
// The machine's print server (CUPS, through libcups): its queues are the
// installed printers. Documents (PDF) go through the queue's driver; raw jobs
// go to the device untouched (application/vnd.cups-raw). A queue without a
// driver is a raw queue: it takes printer bytes.
//
// The server is the one libcups finds: $CUPS_SERVER, else the system's.

#include "platform/spool/spooler.h"

namespace kp::spool {

class CupsSpooler final : public Spooler {
public:
    QStringList printers() const override;
    // The server's default destination.
    QString defaultPrinter() const override;
    std::optional<PrinterInfo> printerInfo(const QString& printer) const override;
    QList<JobInfo> jobs(const QString& printer, WhichJobs which = WhichJobs::Active) const override;
    int submitDocument(const QString& printer, const QString& title, const QByteArray& pdf) override;
    int submitRaw(const QString& printer, const QString& title, const QByteArray& bytes) override;
    int lastErrorCode() const override { return lastError_; }

    // What CUPS names the driver of a queue that has none.
    static bool isRawModel(const QString& makeAndModel);
    // A device URI with its password masked ("smb://user:****@host/q").
    static QString maskedDeviceUri(const QString& uri);

private:
    int submit(const QString& printer, const QString& title, const QByteArray& bytes, const char* format);
    mutable int lastError_ = 0;
};

}  // namespace kp::spool
