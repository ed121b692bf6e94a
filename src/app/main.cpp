// kitchenprint: the kitchen print service.

#include "foundation/inifile.h"
#include "platform/os/program.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QString name = kp::os::programName();
    kp::InitGlobal(name + QStringLiteral(".ini"), kp::os::programFolder());
    return 0;
}
