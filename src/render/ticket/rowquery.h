#pragma once
// The queries that read an order round's item rows: the one in list order,
// and the re-query of each sort and grouping mode.

#include <QString>
#include <QVariantList>
#include <optional>

namespace kp::render {

struct RoundKeys {
    QString orderPID;
    QString orderTime;
    QString kPort;
};

struct BoundQuery {
    QString sql;
    QVariantList params;
};

// The round's open rows whose item name does not begin with "^", in ListNo
// order (every column).
BoundQuery itemRowsQuery(const RoundKeys& keys);

// The re-query of a sort mode ("Y", "WK", "II", "NAME", "G", "S", "T");
// nullopt for any other mode, which keeps the rows in ListNo order.
std::optional<BoundQuery> sortModeQuery(const QString& mode, const RoundKeys& keys);

}  // namespace kp::render
