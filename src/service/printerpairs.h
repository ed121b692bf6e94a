#pragma once
// The department-printer pairs the printer-problem check watches: one per
// distinct department and printer among the kitchen ports.

#include <QString>
#include <functional>
#include <vector>

namespace kp::service {

// Looks a code up in xxCODE: true when it exists, with its description in
// `dscp` (getCodeDscp).
using CodeLookup = std::function<bool(const QString& codeType, const QString& code, QString& dscp)>;

// The department text of a kitchen port: the port without its first
// character and without up to two leading digits after it, looked up under
// code type "KPType"; the description when the code exists, else that rest.
QString departmentOfPort(const QString& port, const CodeLookup& lookup);

struct KitchenPortPrinter {
    QString port;
    QString printer;
};

struct PrinterPair {
    QString key;  // department, "-", printer
    QString printer;
    QString department;
};

// One pair per distinct key, in port order. Ports without a printer and
// ports on a network printer ("\\server\queue") get none.
std::vector<PrinterPair> buildPrinterPairs(const std::vector<KitchenPortPrinter>& ports,
                                           const std::function<QString(const QString& port)>& department);

}  // namespace kp::service
