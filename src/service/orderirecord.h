#pragma once
// One order item as the main window keeps it in `fvOrderI`: the printer
// tests fill it with their test texts, the direct serial path with a row of
// its item queue, and the test slip prints it. Its
// fields are named as the ORDERI columns.

#include <QString>
#include <QtGlobal>

namespace kp::service {

struct OrderIRecord {
    qint64 RNo = 0;  // running number
    QString OrderPID;
    QString OrderTime;
    double ListNo = 0;
    QString ItemName;
    QString ItemType;  // carried from an item-queue row, printed by no slip
    double Qty = 0;
    QString PriceCap;
    QString KPort;  // the kitchen port an item-queue row is sent to
    QString Remark;
};

}  // namespace kp::service
