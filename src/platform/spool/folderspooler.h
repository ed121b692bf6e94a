#pragma once
// Folder printers, for the demo and the tests: every sub-folder of one root
// is an installed printer, and every job lands in it as one file.
//
// - Job files are named by a zero-padded number and the title made safe for a
//   file name and cut to 200 bytes: "000007_<title>.pdf" for documents,
//   ".prn" for raw bytes ("000007.pdf" when the title is empty).
// - The last number drawn is kept in ".lastjob", so a job costs the same
//   however many files the folder holds; the folder is listed for it only
//   when that record is missing or unreadable.
// - An optional file "status" holds one CUPS-style state reason per line
//   (media-empty, offline-report, paused, ...); "paused" stops the printer.
// - Jobs named in an optional file "queue" (by number or file name, one per
//   line) count as queued; every other job is complete at once.
// - An optional file "profile" holds the printer's profile.
// - Writers of one folder take turns through an flock on its kept file
//   ".jobs.lock".

#include "platform/spool/spooler.h"

#include <functional>

namespace kp::spool {

class FolderSpooler final : public Spooler {
public:
    explicit FolderSpooler(QString root);

    const QString& root() const { return root_; }

    QStringList printers() const override;
    std::optional<PrinterInfo> printerInfo(const QString& printer) const override;
    QList<JobInfo> jobs(const QString& printer, WhichJobs which = WhichJobs::Active) const override;
    int submitDocument(const QString& printer, const QString& title, const QByteArray& pdf) override;
    int submitRaw(const QString& printer, const QString& title, const QByteArray& bytes) override;
    QString profileText(const QString& printer) const override;

    // The file name a job gets (exposed for the tests of the naming rule).
    static QString jobFileName(int number, const QString& title, const QString& extension);
    // Called while a job holds its folder's lock, before the job is written
    // (for the tests of a folder that changes under a job); empty for none.
    static void setBeforeJobWriteForTesting(std::function<void()> hook);

private:
    // The printer's folder; "" when `printer` is not one of the printers, so
    // a name never reaches a path outside the root.
    QString folderOf(const QString& printer) const;
    int submit(const QString& printer, const QString& title, const QByteArray& bytes, const QString& extension);
    QString root_;
};

}  // namespace kp::spool
