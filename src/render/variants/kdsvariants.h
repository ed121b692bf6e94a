#pragma once
// The KDS strip's body as plain data: the rows of the item window grouped
// into the variants that print alike, and each variant's table row in the
// ticket layout.

#include <QString>
#include <QStringList>
#include <vector>

namespace kp::render {

// One row of the item window (a NULL text reads as "").
struct KdsRow {
    qint64 RNo = 0;
    QString ItemName, ItemType, RefKPType, PriceCap, ServType, Remark;
    double Price = 0;
    double Qty = 0;
    double Amt = 0;
    double DelMark = 0;  // the deducted quantity; text that is no number counts 0
};

struct KdsVariant {
    QString ItemName, ItemType, RefKPType, PriceCap, ServType, Remark;
    double Price = 0;
    double Qty = 0;       // summed
    double Amt = 0;       // summed
    double deducted = 0;  // the summed DelMark of this variant's own rows
};

// The variants, ordered by the seven columns that tell them apart.
std::vector<KdsVariant> groupKdsVariants(const std::vector<KdsRow>& rows);

// The name as the strip prints it: "[service type]", the name, "-caption",
// "(price)" after "時價", " [remark]".
QString kdsItemName(const KdsVariant& v);

// The table row of a variant in the layout (KPortFORM).
QStringList kdsRowCells(const KdsVariant& v, const QString& layout);

}  // namespace kp::render
