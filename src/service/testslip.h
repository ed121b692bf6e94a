#pragma once
// The test slip: one order-item record drawn on a Windows printer through
// the main window's own print control. The printer tests print it with
// fixed texts, so the kitchen reads that its printer works.

#include "platform/core/error.h"
#include "service/orderirecord.h"

#include <QString>
#include <functional>

namespace kp::printdoc {
class PrintControl;
}

namespace kp::service {

// The record's test texts; PriceCap is set per printer (testPriceCap).
void fillTestOrderI(OrderIRecord& r);
QString testPriceCap(const QString& printer);

class TestSlip {
public:
    // One operation-log line (WriteFGLog): the operation and the message.
    using LogSink = std::function<void(const QString& type, const QString& message)>;

    // What a failed drawing is reported to; left empty, a warning box shows
    // it at once.
    using ErrorSink = std::function<void(const ErrorValue& error)>;

    // `minLength`: the least length of a slip in twips from its top.
    TestSlip(printdoc::PrintControl& vsp, LogSink writeFGLog, double minLength, ErrorSink reportError = {});

    // Prints `pOrderI` on `pvPrinter`. False when the printer is not
    // installed (an operation-log line) or the drawing failed (reported as
    // "fmGaldrum_KPWPOrderI"; the half-drawn document is abandoned, nothing
    // is printed).
    bool KPWPOrderI(const QString& pvPrinter, const OrderIRecord& pOrderI);

private:
    void draw(const QString& printer, const OrderIRecord& r);
    bool installed(const QString& printer);

    printdoc::PrintControl& vsp_;
    LogSink writeFGLog_;
    double minLength_;
    ErrorSink reportError_;
};

}  // namespace kp::service
