/*
 * Sends test slips to kitchen printers, either to the ports of a whole list or to one selected
 * port. Both tests fill the caller's order record with test data, set its price cap from the
 * printer name and hand it to TestSlip.
 */
#include "service/printertests.h"

namespace kp::service {
namespace {

bool isReceiptType(const QString& type) {
    return type == QLatin1String("EPSONTM") || type == QLatin1String("PLIST") || type == QLatin1String("EPSON2C") ||
           type == QLatin1String("EPSONP2");
}

// The escaped literal is two backslashes, so a name with a single leading backslash does not
// match.
bool isNetworkPrinter(const QString& printer) { return printer.startsWith(QLatin1String("\\\\")); }

}  // namespace

bool startUpTestWanted(const ParamReader& param) {
    QString esc;
    // A missing parameter counts as "N", so the test runs.
    if (!param(QStringLiteral("KPPrintESC"), esc)) esc = QStringLiteral("N");
    return esc.toUpper() != QLatin1String("Y");
}

QStringList startUpTestPass(const std::vector<KitchenPort>& ports, OrderIRecord& fvOrderI, TestSlip& slip,
                             const TestSlip::LogSink& writeFGLog) {
    fillTestOrderI(fvOrderI);
    QStringList listed;
    for (const KitchenPort& port : ports) {
        try {
            const QString& printer = port.KPortName;
            fvOrderI.PriceCap = testPriceCap(printer);
            // With ports A/"OTHER" and A/"EPSONTM", the first puts A in the list and prints
            // nothing; the second is skipped here, so A gets no slip.
            if (printer.isEmpty() || isNetworkPrinter(printer) || listed.contains(printer)) continue;
            listed << printer;  // before the type is looked at: the first port decides
            if (!isReceiptType(port.KPortType)) continue;
            writeFGLog(QStringLiteral("啟動測試"), printer + QStringLiteral("廚房印表機"));
            // The line above is written before the slip; a slip refused
            // (printer missing, job not taken) says so after it.
            if (!slip.KPWPOrderI(printer, fvOrderI)) writeFGLog(QStringLiteral("啟動測試"), QStringLiteral("啟動測試失敗") + printer);
        } catch (...) {
        }
    }
    return listed;
}

void printPortTest(const KitchenPort& port, OrderIRecord& fvOrderI, TestSlip& slip) {
    fillTestOrderI(fvOrderI);
    fvOrderI.PriceCap = testPriceCap(port.KPortName);
    if (port.KPortType == QLatin1String("EPSONTM")) slip.KPWPOrderI(port.KPortName, fvOrderI);
}

}  // namespace kp::service
