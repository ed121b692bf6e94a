/*
 * Chooses font size, column format and captions together by the exact layout name, because the
 * format needs as many columns as there are cells.
 */
#include "render/ticket/tablehead.h"

namespace kp::render {

TableHead tableHeadFor(const QString& layout) {
    if (layout == QStringLiteral("ORDER"))
        return {11, QStringLiteral("<2150|^650|>850"), {QStringLiteral("      品名"), QStringLiteral("數量"), QStringLiteral("金額")}};
    if (layout == QStringLiteral("KPAlertQty"))
        return {8, QStringLiteral("<650|<3000"), {QStringLiteral("數量"), QStringLiteral("        品名")}};
    return {8, QStringLiteral("<3000|<650"), {QStringLiteral("        品名"), QStringLiteral("數量")}};
}

}  // namespace kp::render
