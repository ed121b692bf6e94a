#include "platform/spool/processspooler.h"

#include "platform/core/error.h"
#include "platform/spool/folderspooler.h"

namespace kp::spool {
namespace {

// Stands in while the machine has no print server we can talk to: nothing is
// installed, so every document is refused before it is drawn.
class NoPrinters final : public Spooler {
public:
    QStringList printers() const override { return {}; }
    std::optional<PrinterInfo> printerInfo(const QString&) const override { return std::nullopt; }
    QList<JobInfo> jobs(const QString&, WhichJobs) const override { return {}; }
    int submitDocument(const QString& printer, const QString&, const QByteArray&) override { refuse(printer); }
    int submitRaw(const QString& printer, const QString&, const QByteArray&) override { refuse(printer); }

private:
    [[noreturn]] static void refuse(const QString& printer) {
        throw Error(err::PrinterError, QStringLiteral("Printer \"%1\" is not installed").arg(printer));
    }
};

std::unique_ptr<Spooler>& fromEnvironment() {
    static std::unique_ptr<Spooler> s;
    return s;
}

Spooler*& installed() {
    static Spooler* s = nullptr;
    return s;
}

}  // namespace

std::unique_ptr<Spooler> createSpooler() {
    const QString root = qEnvironmentVariable("KITCHENPRINT_PRINTERS_DIR");
    if (!root.isEmpty()) return std::make_unique<FolderSpooler>(root);
    return std::make_unique<NoPrinters>();
}

Spooler& spooler() {
    if (installed()) return *installed();
    if (!fromEnvironment()) fromEnvironment() = createSpooler();
    return *fromEnvironment();
}

void setSpooler(Spooler* s) { installed() = s; }

}  // namespace kp::spool
