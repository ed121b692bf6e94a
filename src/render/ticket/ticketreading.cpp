/*
 * Works out each row's dish in list order, then carries the result over to sorted or grouped rows
 * by the text key of their menu line, since their positions no longer match.
 */
#include "render/ticket/ticketreading.h"

#include <QHash>

namespace kp::render {
namespace {

// What makes a menu line of a sorted or grouped ticket (the type number is
// left out: the grouping modes differ in it).
QString lineKey(const ItemRow& r) {
    // The separator keeps neighbouring fields apart ("AB" and "C" against "A" and "BC"), and 17
    // digits keep any two different prices different.
    return QStringList{r.ItemName, r.ItemType, r.Remark, r.PriceCap, QString::number(r.Price, 'g', 17), r.StoreID}.join(
        QChar(0x1f));
}

std::vector<TicketRowReading> inListOrder(const std::vector<ItemRow>& rows) {
    RoundReading reading;
    // The whole round is added before the first row is asked about.
    for (const ItemRow& r : rows) reading.add(r.ItemType, r.ItemName, r.Qty);
    std::vector<TicketRowReading> out(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int at = static_cast<int>(i);
        out[i].dish = reading.dish(at);
        if (const std::optional<int> dish = reading.dishIndex(at)) out[i].dishRow = rows[static_cast<std::size_t>(*dish)];
    }
    return out;
}

bool sameReading(const TicketRowReading& a, const TicketRowReading& b) {
    if (a.dish != b.dish || a.dishRow.has_value() != b.dishRow.has_value()) return false;
    // Dishes are compared as menu lines, not by position, so the same taste under two equal dishes
    // still agrees.
    return !a.dishRow || lineKey(*a.dishRow) == lineKey(*b.dishRow);
}

}  // namespace

bool sameLine(const ItemRow& a, const ItemRow& b) { return lineKey(a) == lineKey(b); }

std::vector<TicketRowReading> readTicketRows(const std::vector<ItemRow>& rows, const std::vector<ItemRow>* listOrder) {
    if (!listOrder) return inListOrder(rows);
    const std::vector<TicketRowReading> listed = inListOrder(*listOrder);
    const TicketRowReading unknown{AddOnDish::OpensRound, std::nullopt, false};
    QHash<QString, TicketRowReading> byLine;
    for (std::size_t j = 0; j < listOrder->size(); ++j) {
        const QString key = lineKey((*listOrder)[j]);
        const auto it = byLine.constFind(key);
        if (it == byLine.cend()) byLine.insert(key, listed[j]);
        else if (!sameReading(*it, listed[j])) byLine.insert(key, unknown);
    }
    std::vector<TicketRowReading> out;
    out.reserve(rows.size());
    // A row whose line is missing from the list order also reads as unknown.
    for (const ItemRow& r : rows) out.push_back(byLine.value(lineKey(r), unknown));
    return out;
}

}  // namespace kp::render
