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
// order unless `orderBy` names other columns (every column).
BoundQuery itemRowsQuery(const RoundKeys& keys, const QString& orderBy = QStringLiteral("ListNO"));

// Every open row of the round, "^" names included, in ListNo order; with
// `byType` in TypeNo, then ItemName order (every column).
BoundQuery allRoundRowsQuery(const RoundKeys& keys, bool byType);

// The re-query of a sort mode ("Y", "WK", "II", "NAME", "G", "S", "T");
// nullopt for any other mode, which keeps the rows in ListNo order.
std::optional<BoundQuery> sortModeQuery(const QString& mode, const RoundKeys& keys);

// The 58 mm ticket's re-query: the modes "Y", "G" and "S" as above, "T" by
// type number and list number only; nullopt for any other mode.
std::optional<BoundQuery> list58SortQuery(const QString& mode, const RoundKeys& keys);

}  // namespace kp::render
