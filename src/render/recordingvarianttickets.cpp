/*
 * Builds callable entries that share this object: each logs its call under its variant's name,
 * writes the scripted number and rows into the ticket renderer and returns the scripted result.
 */
#include "render/recordingvarianttickets.h"

namespace kp::render {

VariantTickets RecordingVariantTickets::entries(const QStringList& offered) {
    const auto offers = [&](const QString& v) { return offered.isEmpty() || offered.contains(v); };
    VariantTickets t;
    if (offers(QStringLiteral("PrintList58"))) t.PrintList58 = entry(QStringLiteral("PrintList58"));
    if (offers(QStringLiteral("ESCKPort"))) t.ESCKPort = entry(QStringLiteral("ESCKPort"));
    if (offers(QStringLiteral("PrintListItem"))) t.PrintListItem = entry(QStringLiteral("PrintListItem"));
    return t;
}

VariantTicketCall RecordingVariantTickets::entry(const QString& variant) {
    // The entry holds `this`, so it must not be called after this object is gone. `byDefault` is
    // read when the entry runs, so a change made after `entries` still counts.
    return [this, variant](const QString& pvOrderPID, const QString& pvOrderTime, const QString& pvKPort,
                           const QString& pvPrinter, const QString& pvPrintList, const QString& pvPrintItem,
                           bool pvPreview) {
        calls.push_back({variant, pvOrderPID, pvOrderTime, pvKPort, pvPrinter, pvPrintList, pvPrintItem, pvPreview});
        numbers_.setKPortSlipNo(byDefault.slipNo);
        numbers_.setKPortRNos(byDefault.rows);
        return byDefault.result;
    };
}

}  // namespace kp::render
