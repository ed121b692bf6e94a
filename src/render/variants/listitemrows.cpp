#include "render/variants/listitemrows.h"

#include "platform/text/numbers.h"
#include "render/strips/striprow.h"
#include "render/ticket/ticketreading.h"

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

// Each row is a line of its own: an add-on or taste reads as the strips
// read it when printed away from its dish. One of 0 (NULL, "" and text read
// as 0) is its name and remark; a negative one under a dish of its round
// that is not a return is its signed quantity, in black.
ListItemLine lineOf(const ItemRow& r, const QString& prefix, AddOnDish dish) {
    // A rule or page break is no dish: as on the order ticket, a short rule.
    if (isRuleRow(r.ItemName)) return {{}, false, true};
    const QString name = nameOf(r);
    const QString remark = r.Remark.isEmpty() ? QString() : QStringLiteral(" <") + r.Remark + u'>';
    if (r.Qty > 0) return {{prefix + name + remark, text::shortestDecimal(r.Qty)}, false};
    if (isAddOn(r.ItemType) && r.Qty == 0) return {{name + remark, QString()}, false};
    if (isAddOn(r.ItemType) && dish == AddOnDish::Ordered) return {{name + remark, text::shortestDecimal(r.Qty)}, false};
    // A quantity of 0 without an amount is the waiter's call to hurry.
    if (r.Qty == 0 && r.Amt == 0)
        return {{name + u' ' + text::shortestDecimal(r.Qty) + u'份', QStringLiteral("快")}, true};
    return {{name + QStringLiteral(" 退") + text::shortestDecimal(-r.Qty) + u'份', QStringLiteral("退")}, true};
}

}  // namespace

ListItemBody buildListItemRows(const std::vector<ItemRow>& rows, const QString& tblName,
                               const std::vector<ItemRow>* listOrder) {
    ListItemBody body;
    const QString prefix = tblName + QStringLiteral(". ");
    body.positiveCount = static_cast<int>(rows.size());
    const std::vector<TicketRowReading> readings = readTicketRows(rows, listOrder);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ItemRow& r = rows[i];
        if (!isSetPart(r.ItemType) && !isAddOn(r.ItemType)) ++body.itemCount;
        if (r.Qty <= 0) --body.positiveCount;
        body.lines.push_back(lineOf(r, prefix, readings[i].dish));
    }
    return body;
}

}  // namespace kp::render
