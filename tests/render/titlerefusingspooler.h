#pragma once
// Folder printers that refuse every document whose title holds a given text
// (or that a test's rule refuses by its content), with a hook that runs as each document is handed over.

#include "platform/core/error.h"
#include "platform/spool/spooler.h"

#include <QString>
#include <functional>

namespace kp::test {

class TitleRefusingSpooler final : public spool::Spooler {
public:
    TitleRefusingSpooler(spool::Spooler& inner, QString refused) : inner_(inner), refused_(std::move(refused)) {}
    QStringList printers() const override { return inner_.printers(); }
    std::optional<spool::PrinterInfo> printerInfo(const QString& p) const override { return inner_.printerInfo(p); }
    QList<spool::JobInfo> jobs(const QString& p, spool::WhichJobs w) const override { return inner_.jobs(p, w); }
    int submitDocument(const QString& printer, const QString& title, const QByteArray& pdf) override {
        if (beforeSubmit) beforeSubmit(title);
        if (title.contains(refused_) || (refuses && refuses(title, pdf))) throw Error(err::PrinterError, QStringLiteral("refused"));
        return inner_.submitDocument(printer, title, pdf);
    }
    int submitRaw(const QString& printer, const QString& title, const QByteArray& bytes) override {
        return inner_.submitRaw(printer, title, bytes);
    }

    // Runs as each document is handed over; it may refuse it by throwing.
    std::function<void(const QString& title)> beforeSubmit;
    // Refuses a document by its title and content as well, when set.
    std::function<bool(const QString& title, const QByteArray& document)> refuses;

private:
    spool::Spooler& inner_;
    QString refused_;
};

}  // namespace kp::test
