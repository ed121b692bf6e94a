#pragma once
// The item window of a KDS strip: the open rows of one item name at one
// kitchen port within a range of row numbers that no strip has marked yet,
// have a positive quantity and were not changed since they were ordered.
// The strip reads it once and marks exactly the rows it read.

#include "platform/db/connection.h"
#include "render/variants/kdsvariants.h"

#include <vector>

namespace kp::render {

struct KdsWindowKeys {
    QString itemName;
    qint64 beginRNo = 0;  // inclusive
    qint64 endRNo = 0;    // inclusive
    QString kPort;
};

// The window's rows in RNo order. Throws on a database error.
std::vector<KdsRow> readKdsWindow(db::Connection& cn, const KdsWindowKeys& keys);

// Writes `mark` into KSMark of the rows `rnos` that still belong to the
// window; the count of rows changed. Throws on a database error.
qint64 markKdsWindow(db::Connection& cn, const KdsWindowKeys& keys, const std::vector<qint64>& rnos,
                     const QString& mark);

}  // namespace kp::render
