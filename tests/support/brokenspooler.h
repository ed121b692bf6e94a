#pragma once
// A spooler whose printer list cannot be read: every window's
// installed-printer check meets the error through it.

#include "platform/core/error.h"
#include "platform/spool/spooler.h"

namespace kp::test {

class BrokenSpooler final : public spool::Spooler {
public:
    QStringList printers() const override { throw Error(err::PrinterError, QStringLiteral("spooler down")); }
    std::optional<spool::PrinterInfo> printerInfo(const QString&) const override { return std::nullopt; }
    QList<spool::JobInfo> jobs(const QString&, spool::WhichJobs) const override { return {}; }
    int submitDocument(const QString&, const QString&, const QByteArray&) override { return 0; }
    int submitRaw(const QString&, const QString&, const QByteArray&) override { return 0; }
};

}  // namespace kp::test
