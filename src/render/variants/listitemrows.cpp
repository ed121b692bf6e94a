#include "render/variants/listitemrows.h"

#include "platform/text/numbers.h"

namespace kp::render {
namespace {

bool isSetPart(const QString& type) {
    return type == QLatin1String("S2") || type == QLatin1String("S3") || type == QLatin1String("SX");
}

bool isAddOn(const QString& type) {
    return type == QLatin1String("A1") || type == QLatin1String("T1") || type == QLatin1String("AN") ||
           type == QLatin1String("TN");
}

QString nameOf(const ItemRow& r) {
    QString name = r.ItemName;
    if (isSetPart(r.ItemType)) name = QStringLiteral(" -") + name;
    else if (isAddOn(r.ItemType)) name = QStringLiteral(" -(") + name + u')';
    if (!r.PriceCap.isEmpty()) name += u'-' + r.PriceCap;
    return name;
}

ListItemLine lineOf(const ItemRow& r, const QString& prefix) {
    const QString name = nameOf(r);
    if (r.Qty > 0) {
        const QString remark = r.Remark.isEmpty() ? QString() : QStringLiteral(" <") + r.Remark + u'>';
        return {{prefix + name + remark, text::shortestDecimal(r.Qty)}, false};
    }
    // A quantity of 0 without an amount is the waiter's call to hurry.
    if (r.Qty == 0 && r.Amt == 0)
        return {{name + u' ' + text::shortestDecimal(r.Qty) + u'份', QStringLiteral("快")}, true};
    return {{name + QStringLiteral(" 退") + text::shortestDecimal(-r.Qty) + u'份', QStringLiteral("退")}, true};
}

}  // namespace

ListItemBody buildListItemRows(const std::vector<ItemRow>& rows, const QString& tblName) {
    ListItemBody body;
    const QString prefix = tblName + QStringLiteral(". ");
    body.positiveCount = static_cast<int>(rows.size());
    for (const ItemRow& r : rows) {
        if (!isSetPart(r.ItemType) && !isAddOn(r.ItemType)) ++body.itemCount;
        if (r.Qty <= 0) --body.positiveCount;
        body.lines.push_back(lineOf(r, prefix));
    }
    return body;
}

}  // namespace kp::render
