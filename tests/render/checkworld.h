#pragma once
// A customer check's fixture over TicketWorld: the bill "C1" of order
// A5-0031 dated 2024-03-15, its item rows, and the process-wide values the
// check reads, reset on entry and on exit.

#include "ticketworld.h"

#include <QPoint>
#include <QStringList>
#include <QVariantMap>
#include <optional>
#include <ostream>

// Readable positions in failure messages.
inline void PrintTo(const QPoint& p, std::ostream* os) { *os << '(' << p.x() << ',' << p.y() << ')'; }

namespace kp::test {

class CheckWorld : public TicketWorld {
public:
    explicit CheckWorld(DbKind kind = DbKind::SQLite);
    ~CheckWorld();

    // The order header of `pid` on check C1.
    void order(const QString& pid);
    // The bill record C1: billed at 13:00, guests 4, staff W01, cashier U01.
    void bill(const QVariantMap& overrides = {});
    // An item row billed on C1 (of the current `orderPID`).
    void row(const QString& name, double qty, double amt, const QVariantMap& overrides = {});
    void room(const QVariantMap& overrides = {});

    bool check(const QString& printer = QStringLiteral("K1"), bool preview = false);
    // The table rows of the last document, "a|b|c", heading and totals
    // included.
    QStringList cells() const;
    // The item rows: between the column heading and the first total.
    QStringList items() const;
    // The position of the first text run that holds `needle`.
    std::optional<QPoint> textAt(const QString& needle) const;
    QStringList boxTexts() const;
};

}  // namespace kp::test
