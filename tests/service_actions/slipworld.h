#pragma once
// Folder printers and a print control that records its documents, for the
// test slip and the printer tests.

#include "platform/printdoc/printcontrol.h"
#include "platform/spool/folderspooler.h"
#include "service/testslip.h"
#include "support/layoutcheck.h"
#include "support/testenv.h"

#include <QStringList>
#include <memory>

namespace kp::test {

// A spooler that passes everything to `inner` but refuses the jobs sent to
// `refused`, so that a slip on that printer fails while it is drawn.
class RefusingSpooler final : public spool::Spooler {
public:
    RefusingSpooler(spool::Spooler& inner, QString refused) : inner_(inner), refused_(std::move(refused)) {}
    QStringList printers() const override { return inner_.printers(); }
    std::optional<spool::PrinterInfo> printerInfo(const QString& p) const override { return inner_.printerInfo(p); }
    QList<spool::JobInfo> jobs(const QString& p, spool::WhichJobs which) const override { return inner_.jobs(p, which); }
    int submitDocument(const QString& p, const QString& title, const QByteArray& pdf) override;
    int submitRaw(const QString& p, const QString& title, const QByteArray& bytes) override;

private:
    void refuse(const QString& p) const;
    spool::Spooler& inner_;
    QString refused_;
};

// A document's drawn content, one entry per element, positions left out:
// "<ink> <font> <size>[ bold] <text>", "buzzer", "cell a|b".
QStringList documentContent(const printdoc::Document* doc);

class SlipWorld {
public:
    explicit SlipWorld(const QStringList& printers = {QStringLiteral("K1"), QStringLiteral("K2"),
                                                      QStringLiteral("CPrinter")});
    ~SlipWorld();

    TestEnv env;
    std::unique_ptr<spool::FolderSpooler> spooler;
    std::unique_ptr<printdoc::PrintControl> vsp;
    // Every slip printed is checked to fit its paper when the world ends.
    std::shared_ptr<LayoutCheckingBackend> layout;
    QStringList log;  // operation-log lines "type|message"
    std::unique_ptr<service::TestSlip> slip;

    // The last document's drawn content (documentContent).
    QStringList content() const { return documentContent(vsp->document()); }
    // Jobs that reached `printer`.
    int jobCount(const QString& printer) const;
    // The recording of the first job that reached `printer`.
    QString jobText(const QString& printer) const;
    QString errorLog() const;
};

}  // namespace kp::test
