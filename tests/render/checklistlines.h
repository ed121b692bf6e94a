#pragma once
// Reading a recorded check list back, and the fixture rows of the check-list
// tests.

#include "ticketworld.h"

#include <QStringList>
#include <QVariantMap>
#include <ostream>

// Readable failures for texts and lists of texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace kp::test {

// The drawn elements with their look, in order: "<ink> <font> <size>[ bold]
// <text>" for a text, "row <ink> <font> <size>[ bold] <cell>|<cell>..." for a
// table row (the look of its first drawn cell), "line", "buzzer". A table
// row's empty first cell shows as nothing before the "|".
QStringList styledLines(const QString& dump);

// An item row of the default round in a kitchen department ("KHOT" unless
// `overrides` names one).
void checkItem(TicketWorld& t, const QString& name, double qty, double amt, const QVariantMap& overrides = {});

// The process-wide values the lists read, reset on entry and on exit.
struct CheckListGlobals {
    CheckListGlobals() { reset(); }
    ~CheckListGlobals() { reset(); }
    CheckListGlobals(const CheckListGlobals&) = delete;
    CheckListGlobals& operator=(const CheckListGlobals&) = delete;
    static void reset();
};

// The default round (or the whole order, `orderTime` "") on printer K1 by
// one operation: 'K' Print_KList, 'W' Print_KList_WK, 'E' Print_KListENG,
// '2' Print_KList2 for the prefix "K".
bool printLayout(TicketWorld& t, char layout, const QString& orderTime);

// The rows between the column heading (or, without one, the rule under the
// header lines) and the closing rule.
QStringList bodyOf(const QStringList& styled);

}  // namespace kp::test
