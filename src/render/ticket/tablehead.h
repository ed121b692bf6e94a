#pragma once
// The head of the item table of a ticket layout (KPortFORM): "ORDER" with
// name, quantity and amount, "KPAlertQty" quantity first, any other layout
// name and quantity.

#include <QString>
#include <QStringList>

namespace kp::render {

struct TableHead {
    double fontSize;
    QString format;
    QStringList cells;
};

TableHead tableHeadFor(const QString& layout);

}  // namespace kp::render
