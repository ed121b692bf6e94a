#pragma once
// One call of PrintList58: the order ticket of one order round laid out for
// 58 mm receipt paper, on the port's own printer, without strips. The
// set-up is the order ticket's; the head, rows and footer are this ticket's
// own narrower ones.

#include "render/ticket/roundsetup.h"

#include <QString>

namespace kp::printdoc {
class PrintControl;
}

namespace kp::render {

class TicketRenderer;
struct TicketJob;
struct TicketSettings;

struct List58Args {
    QString pvOrderPID;
    QString pvOrderTime;
    QString pvKPort;
    QString pvPrinter;
    bool pvPreview = false;
};

class List58Ticket {
public:
    List58Ticket(TicketRenderer& renderer, List58Args args);
    // The result of PrintList58.
    bool print();

private:
    bool document();
    void head();
    void titleLine();
    void tableLine();
    void staffLines();
    void headTable();
    bool rows();
    void footer();
    bool endDocument();

    TicketRenderer& w_;
    printdoc::PrintControl& vsp_;
    const TicketSettings& s_;
    TicketJob& job_;
    List58Args a_;
    RoundSetUp round_;
    double qtyTotal_ = 0;
};

}  // namespace kp::render
