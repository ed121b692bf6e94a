#pragma once
// The item query of a check list: the order's open rows of the kitchen
// departments (or of one department prefix), in list order or grouped by the
// sort mode. Every value is bound.

#include "render/ticket/rowquery.h"

#include <QString>
#include <optional>

namespace kp::render {

struct CheckListQueryForm {
    QString mode;             // KPSortByType
    bool groupedModes = true;  // "II" and "NAME" known
    bool itemCodeInII = true;  // "II" groups by the item code too
    // The department prefix of the second check list; without one the
    // kitchen departments ("K…" and "AK").
    std::optional<QString> deptPrefix;
};

// The statement of the form's mode for the order, of one round or, with an
// empty round time, of the whole order.
BoundQuery checkListItemQuery(const CheckListQueryForm& form, const QString& orderPID, const QString& orderTime);

// The statement with its values written in as quoted literals, for the text
// log only; it is never run.
QString statementWithValues(const BoundQuery& q);

}  // namespace kp::render
