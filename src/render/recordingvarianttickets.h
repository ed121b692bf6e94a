#pragma once
// A stand-in for the ticket variants in the dispatcher's tests: it records
// every call and answers as the test scripted it, leaving the answer's
// number and rows in the ticket renderer it stands beside.

#include "render/kportrenderer.h"
#include "render/varianttickets.h"

#include <QStringList>
#include <vector>

namespace kp::render {

class RecordingVariantTickets {
public:
    struct Call {
        QString variant;  // "PrintList58", "ESCKPort" or "PrintListItem"
        QString pvOrderPID, pvOrderTime, pvKPort, pvPrinter, pvPrintList, pvPrintItem;
        bool pvPreview = false;
    };
    struct Answer {
        bool result = true;
        qint64 slipNo = 0;
        RowsRead rows;
    };

    explicit RecordingVariantTickets(KPortRenderer& ticketRenderer) : numbers_(ticketRenderer) {}

    // The entries of the variants named in `offered` (every variant when
    // empty); the others stay empty, as variants not yet built.
    VariantTickets entries(const QStringList& offered = {});

    Answer byDefault;
    std::vector<Call> calls;

private:
    VariantTicketCall entry(const QString& variant);
    KPortRenderer& numbers_;
};

}  // namespace kp::render
