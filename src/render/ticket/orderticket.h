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

class TicketRenderer;
struct TicketJob;
struct TicketSettings;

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
    OrderTicket(TicketRenderer& renderer, PrintKPortArgs args);
    // The result of PrintKPort.
    bool print();

private:
    // False, with the document abandoned, when the heading lost its data
    // with the database.
    bool heading();
    void titleLine();
    // False when the 加點 number was lost with the database.
    bool orderLines();
    std::optional<QString> orderAddNo() const;
    void tableHead();
    bool rows();
    // The ticket's sort, which also orders or groups its strips.
    QString sortMode() const;
    bool footer();

    TicketRenderer& w_;
    printdoc::PrintControl& vsp_;
    const TicketSettings& s_;
    TicketJob& job_;
    PrintKPortArgs a_;
    RoundSetUp round_;
};

}  // namespace kp::render
