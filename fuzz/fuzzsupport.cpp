/*
 * Support code for the fuzz targets: it turns raw input into Qt byte arrays, ends the process on a
 * broken property and supplies one print control that needs no display. The control, its folder
 * spooler and the temporary directory are built on first use and then shared, so state left in the
 * control carries over to the next input.
 */
#include "fuzzsupport.h"

#include "foundation/globals.h"
#include "platform/core/notifier.h"
#include "platform/printdoc/fonts.h"
#include "platform/printdoc/printcontrol.h"
#include "platform/spool/folderspooler.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace kp::fuzz {
namespace {

class QuietNotifier final : public Notifier {
public:
    int msgBox(const QString&, int buttons, const QString&) override { return mb::defaultAnswer(buttons); }
    void beep() override {}
};

}  // namespace

// Aborts instead of returning, since libFuzzer reports SIGABRT as a crash and keeps the input that
// caused it.
void fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "property failed: %s (%s:%d)\n", what, file, line);
    std::abort();
}

QByteArray bytes(const std::uint8_t* data, std::size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// Splits at the first n - 1 separators only; the last field keeps any others. With ',' and n = 3,
// "a,b,c,d" gives "a", "b", "c,d", while "a" is padded to "a", "", "".
QList<QByteArray> fields(const QByteArray& input, char sep, int n) {
    QList<QByteArray> out;
    qsizetype from = 0;
    while (out.size() < n - 1) {
        const qsizetype at = input.indexOf(sep, from);
        if (at < 0) break;
        out << input.mid(from, at - from);
        from = at + 1;
    }
    out << input.mid(from);
    while (out.size() < n) out << QByteArray();
    return out;
}

void quietReports() {
    static QuietNotifier quiet;
    setNotifier(&quiet);
    gLogFile = QStringLiteral("/dev/null");
    gErrFile = QStringLiteral("/dev/null");
}

QString scratchDir() {
    static QTemporaryDir dir;
    return dir.path();
}

printdoc::PrintControl& printControl() {
    // QGuiApplication holds argc by reference and uses argv throughout its life, so both must be
    // static.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<spool::FolderSpooler> spooler;
    static std::unique_ptr<printdoc::PrintControl> vsp;
    if (!vsp) {
        // Must precede the application, which picks its platform plugin when constructed.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        printdoc::useProjectFonts();
        // Never destroyed: libFuzzer ends the process with exit(), when Qt's
        // own statics may already be gone.
        static auto* app = new QGuiApplication(argc, argv);
        Q_UNUSED(app);
        QDir().mkpath(scratchDir() + QStringLiteral("/printers/K1"));
        spooler = std::make_unique<spool::FolderSpooler>(scratchDir() + QStringLiteral("/printers"));
        vsp = std::make_unique<printdoc::PrintControl>(*spooler, printdoc::PrinterProfiles(scratchDir() + QStringLiteral("/profiles.ini")));
        vsp->setDevice(QStringLiteral("K1"));
    }
    return *vsp;
}

}  // namespace kp::fuzz
