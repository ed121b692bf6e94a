#pragma once
// One call of PrintKPort: the order ticket of one order round of one kitchen
// port, from the printer checks to the ended document. The set-up reads the
// round and numbers the ticket; heading, rows and footer draw it.

#include "render/ticket/roundsetup.h"

#include <QString>
#include <optional>

namespace kp::printdoc {
class PrintControl;
}

namespace kp::render {

class frmTMSlip;
struct TMSlipJob;
struct TMSlipSettings;

struct PrintKPortArgs {
    QString pvOrderPID;
    QString pvOrderTime;
    QString pvKPort;
    QString pvPrinter;
    QString pvPrintList;
    QString pvPrintItem;
    bool pvPreview = false;
    std::optional<QString> pvNoSort;
};

class OrderTicket {
public:
    OrderTicket(frmTMSlip& window, PrintKPortArgs args);
    // The result of PrintKPort.
    bool print();

private:
    void heading();
    void titleLine();
    void orderLines();
    void tableHead();
    bool rows();
    bool footer();

    frmTMSlip& w_;
    printdoc::PrintControl& vsp_;
    const TMSlipSettings& s_;
    TMSlipJob& job_;
    PrintKPortArgs a_;
    RoundSetUp round_;
};

}  // namespace kp::render
