#pragma once
// One call of PrintListItem: the item-list ticket of one order round of one
// kitchen port, every open row of the round as one table row, then the
// counts and the buzzer. It prints no strips and writes no order row.

#include "render/ticket/orderround.h"
#include "render/variants/listitemrows.h"

#include <QString>
#include <optional>

namespace kp::printdoc {
class PrintControl;
}

namespace kp::render {

class TicketRenderer;

struct ListItemArgs {
    QString pvOrderPID;
    QString pvOrderTime;
    QString pvKPort;
    QString pvPrinter;
    QString pvPrintList;
    bool pvPreview = false;
};

class ListItemTicket {
public:
    ListItemTicket(TicketRenderer& renderer, ListItemArgs args);
    // The result of PrintListItem.
    bool print();

private:
    bool readRound();
    // False when the number could not be drawn because the database went
    // away.
    bool numberAndTitle();
    bool ticket();
    void heading();
    ListItemBody rows();
    void footer(const ListItemBody& body);

    TicketRenderer& w_;
    printdoc::PrintControl& vsp_;
    ListItemArgs a_;
    OrderHeader header_;
    db::Recordset items_;
    std::vector<ItemRow> rows_;
    std::optional<std::vector<ItemRow>> listOrder_;  // when the rows are sorted by type
    qint64 number_ = 0;
    QString title_;
};

}  // namespace kp::render
