#pragma once
// One ESC/POS item strip: a raw job of its own on the printer the ESC/POS
// ticket selected, for one base row of the round. It repeats the ticket's
// title instead of a number of its own and writes nothing to the database.

#include "render/strips/striprow.h"

#include <QString>

namespace kp::render {

class TicketRenderer;

class EscStrip {
public:
    // `printSNo`: the text after " 菜條號: " in the job title; `kpName`: the
    // department name.
    EscStrip(TicketRenderer& renderer, QString printSNo, QString kpName);
    // False when the strip could not be started or submitted; nothing is
    // sent after a failed start. `dishReturned`: the item row before an
    // add-on row is a return.
    bool print(const StripRow& row, bool dishReturned);

private:
    void send(const StripRow& row, bool dishReturned);

    TicketRenderer& w_;
    QString printSNo_;
    QString kpName_;
};

}  // namespace kp::render
