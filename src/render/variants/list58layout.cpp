/*
 * Maps a KPortFORM text to the item table's head and the body's format and weight; the text is
 * compared exactly, so "order" in small letters gets the plain layout.
 */
#include "render/variants/list58layout.h"

#include "render/ticket/ticketrows.h"

namespace kp::render {

List58Layout list58Layout(const QString& kPortFORM) {
    List58Layout l;
    if (kPortFORM == QStringLiteral("ORDER")) {
        l.headSize = 10;
        // The widths add up to 2700 here and to 2650 in the two-column layouts.
        l.headFormat = QStringLiteral("<1400|^550|>750");
        l.headCells = {QStringLiteral("      品名"), QStringLiteral("數"), QStringLiteral("金額")};
    } else if (kPortFORM == QStringLiteral("KPAlertQty")) {
        l.headFormat = QStringLiteral("<650|<2000");
        l.headCells = {QStringLiteral("數量"), QStringLiteral("        品名")};
        l.bodyBold = true;
    } else {
        l.headFormat = QStringLiteral("<2000|<650");
        l.headCells = {QStringLiteral("        品名"), QStringLiteral("數量")};
    }
    l.bodyFormat = list58RowProfile().bodyFormat(kPortFORM);
    return l;
}

}  // namespace kp::render
