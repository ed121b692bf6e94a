#pragma once
// One call of ESCKPort: the order ticket of one order round of one kitchen
// port as raw ESC/POS bytes, then one ESC/POS strip per base row. The ticket
// is one raw job, each strip another, on the same printer.

#include "render/strips/striprow.h"
#include "render/ticket/orderround.h"

#include <QString>
#include <optional>
#include <vector>

namespace kp::printdoc {
class PrintControl;
}

namespace kp::render {

class TicketRenderer;
struct TicketJob;
struct TicketSettings;

struct EscTicketArgs {
    QString pvOrderPID;
    QString pvOrderTime;
    QString pvKPort;
    QString pvPrinter;
    QString pvPrintList;
    QString pvPrintItem;
};

class EscTicket {
public:
    EscTicket(TicketRenderer& renderer, EscTicketArgs args);
    // The result of ESCKPort.
    bool print();

private:
    enum class Outcome { Print, Done, Refused };
    bool selectPrinter();
    Outcome readRound();
    Outcome readBaseRows();
    // False when the department's name could not be read because the
    // database went away.
    bool department();
    // False when the number could not be drawn because the database went
    // away.
    bool numberAndTitle();
    bool ticket();
    std::optional<std::vector<ItemRow>> bodyRows();
    void sendTicket(const std::vector<ItemRow>& rows);
    void sendHeading();
    void sendFooter(int rowCount);
    bool strips();

    TicketRenderer& w_;
    printdoc::PrintControl& vsp_;
    const TicketSettings& s_;
    TicketJob& job_;
    EscTicketArgs a_;
    std::optional<OrderRoundReader> reader_;
    std::vector<StripRow> base_;  // the base rows, in ListNo order
};

}  // namespace kp::render
