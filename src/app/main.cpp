// kitchenprint: the kitchen print service.

#include "foundation/globals.h"
#include "foundation/printerstatus.h"
#include "foundation/startup.h"
#include "platform/os/stopsignals.h"
#include "platform/printdoc/fonts.h"
#include "platform/ui/qttexts.h"
#include "service/mainwindow.h"

#include "kp_version.h"

#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace {

// One line on standard error for whoever started the program (a service
// manager, a terminal).
void tellSupervisor(const QString& why) {
    std::fprintf(stderr, "kitchenprint: %s\n", why.toLocal8Bit().constData());
    std::fflush(stderr);
}

// While the application object is made, Qt's complaints are held back: a
// display that cannot be opened ends the program with one line saying so
// instead of Qt's abort.
QStringList& heldMessages() {
    static QStringList held;
    return held;
}

void holdWhileStarting(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtFatalMsg) {
        heldMessages() << message;
        return;
    }
    QString why = QStringLiteral("cannot open the display");
    for (const QString& m : heldMessages())
        if (m.contains(QStringLiteral("display"), Qt::CaseInsensitive)) why += QStringLiteral(" (") + m.trimmed() + u')';
    tellSupervisor(why + QStringLiteral("; without a display set QT_QPA_PLATFORM=offscreen"));
    std::_Exit(3);
}

constexpr char kUsage[] =
    "Usage: kitchenprint [-h | --help | -V | --version]\n"
    "The kitchen print service: prints each new order round of the POS database\n"
    "on its kitchen port's printer. Without an option it starts the service.\n"
    "\n"
    "Its files are in the folder KITCHENPRINT_HOME names (else the program's\n"
    "folder): kitchenprint.ini, the logs, LOG/, printer-profiles.ini.\n"
    "Environment:\n"
    "  KITCHENPRINT_HOME     the data folder\n"
    "  KITCHENPRINT_DRIVE_C  the folder that stands for drive C: (default /)\n"
    "  QT_QPA_PLATFORM       offscreen: run without a display\n"
    "Exit status: 0 after a stop, 1 for a failed start, 2 for an unknown\n"
    "argument, 3 without a display, 75 while another copy runs (try again later).\n";

enum class Asked { Service, Help, Version, Unknown };

Asked askedFor(const char* arg) {
    if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) return Asked::Help;
    if (std::strcmp(arg, "--version") == 0 || std::strcmp(arg, "-V") == 0) return Asked::Version;
    return Asked::Unknown;
}

// The arguments are looked at before anything else, the display included,
// so the answers work where the service could not start. Any argument the
// program does not know, Qt's own ("-platform", "-display") among them,
// ends it: a mistyped option must not start a second service, and the
// platform is chosen through QT_QPA_PLATFORM. Returns the exit status when
// the program ends here.
std::optional<int> answeredArguments(int argc, char* argv[]) {
    Asked asked = Asked::Service;
    for (int i = 1; i < argc; ++i) {
        const Asked a = askedFor(argv[i]);
        if (a == Asked::Unknown) {
            std::fprintf(stderr, "kitchenprint: unknown argument \"%s\"\n", argv[i]);
            std::fputs(kUsage, stderr);
            return 2;
        }
        if (asked == Asked::Service) asked = a;
    }
    if (asked == Asked::Version) std::printf("%s %s\n", KP_PROGRAM_NAME, KP_VERSION_TEXT);
    if (asked == Asked::Help) std::fputs(kUsage, stdout);
    if (asked == Asked::Service) return std::nullopt;
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (const std::optional<int> status = answeredArguments(argc, argv)) return *status;
    // fontconfig reads its file once, when the first font is looked up.
    kp::printdoc::useProjectFonts();
    const QtMessageHandler previous = qInstallMessageHandler(holdWhileStarting);
    QApplication app(argc, argv);
    qInstallMessageHandler(previous);
    heldMessages().clear();
    // The window closes only through the exit steps, which end the program.
    QApplication::setQuitOnLastWindowClosed(false);

    // Message boxes answer in the program's language ("是"/"否", "確定").
    kp::ui::useChineseQtTexts();

    std::unique_ptr<kp::service::MainWindow> window;
    // A service manager's stop and Ctrl+C may come at any time. Before the
    // event loop runs they end the start-up at its next look (status 0; a
    // box of the start-up nobody will answer is closed); once it runs, the
    // window ends the program as its exit button does, without the question.
    bool stopRequested = false;
    bool looping = false;
    kp::os::onStopSignal([&] {
        stopRequested = true;
        if (looping && window) {
            window->endOnStopSignal();
            return;
        }
        if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });

    kp::StartupSteps steps;
    steps.showMainWindow = [&window] {
        kp::service::MainWindowHooks hooks;
        // The message-panel click writes the spooler's report of a printer.
        hooks.printerReport = [](const QString& printer, QString& info, QString& jobs) {
            return kp::PrinterReport(printer, info, jobs);
        };
        window = std::make_unique<kp::service::MainWindow>(std::move(hooks));
        kp::gMainForm = window.get();
        window->Form_Load();
        window->showLoaded();
    };
    steps.stopRequested = [&stopRequested] { return stopRequested; };
    if (!kp::Main(steps)) {
        const kp::StartEnd end = kp::startEnd();
        if (!end.line.isEmpty()) tellSupervisor(end.line);
        return stopRequested ? 0 : end.status;
    }
    looping = true;
    // A stop that came while the window was being made is taken up as soon
    // as the event loop runs.
    if (stopRequested)
        QMetaObject::invokeMethod(window.get(), [&window] { window->endOnStopSignal(); }, Qt::QueuedConnection);

    const int code = QApplication::exec();
    kp::os::onStopSignal({});
    kp::gMainForm = nullptr;
    window.reset();
    kp::gCN.reset();  // before the application and its SQL drivers go
    return code;
}
