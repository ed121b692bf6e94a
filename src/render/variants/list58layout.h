#pragma once
// The three layouts of the 58 mm ticket, chosen by KPortFORM: the head of
// the item table and the body's bold; the body's table formats are the 58 mm
// row profile's.

#include <QString>
#include <QStringList>

namespace kp::render {

// Where the rules of the 58 mm ticket end, in twips from the paper's edge.
constexpr int kList58RuleEnd = 2600;

struct List58Layout {
    double headSize = 8;
    QString headFormat;
    QStringList headCells;
    QString bodyFormat;
    bool bodyBold = false;
};

// "ORDER" (item, quantity, amount), "KPAlertQty" (quantity first) or, for
// any other value, the plain layout (item, quantity).
List58Layout list58Layout(const QString& kPortFORM);

}  // namespace kp::render
