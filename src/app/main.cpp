// kitchenprint: the kitchen print service.

#include "foundation/globals.h"
#include "foundation/printerstatus.h"
#include "foundation/startup.h"
#include "platform/printdoc/fonts.h"
#include "service/fmgaldrum.h"

#include <QApplication>
#include <memory>

int main(int argc, char* argv[]) {
    // fontconfig reads its file once, when the first font is looked up.
    kp::printdoc::useProjectFonts();
    QApplication app(argc, argv);
    // The window closes only through the exit steps, which end the program.
    QApplication::setQuitOnLastWindowClosed(false);

    std::unique_ptr<kp::service::fmGaldrum> window;
    kp::StartupSteps steps;
    steps.showMainWindow = [&window] {
        kp::service::MainWindowHooks hooks;
        // The message-panel click writes the spooler's report of a printer.
        hooks.printerReport = [](const QString& printer, QString& info, QString& jobs) {
            return kp::PrinterReport(printer, info, jobs);
        };
        window = std::make_unique<kp::service::fmGaldrum>(std::move(hooks));
        kp::gMainForm = window.get();
        window->Form_Load();
        window->showLoaded();
    };
    if (!kp::Main(steps)) return 0;

    const int code = QApplication::exec();
    kp::gMainForm = nullptr;
    window.reset();
    kp::gCN.reset();  // before the application and its SQL drivers go
    return code;
}
