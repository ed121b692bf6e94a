#pragma once
// One order item as the main window keeps it in `fvOrderI`: the printer
// tests fill it with their test texts and the test slip prints it. Its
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
    double Qty = 0;
    QString PriceCap;
    QString Remark;
};

}  // namespace kp::service
