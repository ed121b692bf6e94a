/*
 * Picks the body's SQL and its bound round keys by sort mode, handing three of the modes to the
 * order ticket's own query builder.
 */
#include "render/variants/escbodyquery.h"

#include "foundation/sqlbind.h"

namespace kp::render {

std::optional<BoundQuery> escBodyQuery(const QString& mode, const RoundKeys& keys) {
    if (mode == QStringLiteral("Y") || mode == QStringLiteral("G") || mode == QStringLiteral("S"))
        return sortModeQuery(mode, keys);
    if (mode != QStringLiteral("T")) return std::nullopt;
    // Leaves out names that begin with "^", and NULL names too, as their comparison is not true.
    return BoundQuery{QStringLiteral("SELECT i.* FROM ORDERI i WHERE") + roundKeyTerms(QStringLiteral("i.")) +
                          QStringLiteral("   AND Left(i.ItemName, 1) <> '^' "
                                         " ORDER BY i.TypeNo, i.ListNo"),
                      {SQLParam(keys.orderPID), SQLParam(keys.orderTime), SQLParam(keys.kPort)}};
}

}  // namespace kp::render
