#pragma once
// A test environment with logs in its temp folder, folder printers "K1" and
// "K2", and a spooler whose answers a test sets by hand.

#include "foundation/globals.h"
#include "platform/core/error.h"
#include "platform/spool/folderspooler.h"
#include "support/testenv.h"

#include <QDir>
#include <QHash>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace kp::test {

struct SpoolEnv : TestEnv {
    SpoolEnv() {
        gLogFile = path(QStringLiteral("kitchenprint.LOG"));
        gErrFile = path(QStringLiteral("kitchenprint.ERR"));
        QDir().mkpath(path(QStringLiteral("printers/K1")));
        QDir().mkpath(path(QStringLiteral("printers/K2")));
    }
    QStringList jobFiles(const QString& printer) const {
        return QDir(path(QStringLiteral("printers/") + printer)).entryList({QStringLiteral("0*")}, QDir::Files, QDir::Name);
    }
    spool::FolderSpooler folders{path(QStringLiteral("printers"))};
};

// Printers and jobs as a test sets them; submissions are refused.
class FakeSpooler final : public spool::Spooler {
public:
    QStringList printers() const override { return info.keys(); }
    std::optional<spool::PrinterInfo> printerInfo(const QString& printer) const override {
        return info.contains(printer) ? std::optional(info.value(printer)) : std::nullopt;
    }
    QList<spool::JobInfo> jobs(const QString& printer, spool::WhichJobs) const override {
        lastError = jobsError;
        return jobsError ? QList<spool::JobInfo>() : queued.value(printer);
    }
    int lastErrorCode() const override { return lastError; }
    int submitDocument(const QString&, const QString&, const QByteArray&) override { refuse(); }
    int submitRaw(const QString&, const QString&, const QByteArray&) override { refuse(); }

    QHash<QString, spool::PrinterInfo> info;
    QHash<QString, QList<spool::JobInfo>> queued;
    int jobsError = 0;  // the status a job list fails with; 0: it succeeds
    mutable int lastError = 0;

private:
    [[noreturn]] static void refuse() { throw Error(err::PrinterError, QStringLiteral("The printer refused the job")); }
};

}  // namespace kp::test
