/*
 * Derives a department from each port code and lists the distinct department-printer pairs. The
 * code lookup and the department function are passed in, so nothing here touches the database or
 * the window itself.
 */
#include "service/printerpairs.h"

#include <algorithm>

namespace kp::service {
namespace {

bool startsWithDigit(const QString& s) {
    return !s.isEmpty() && s.front() >= u'0' && s.front() <= u'9';
}

}  // namespace

QString departmentOfPort(const QString& port, const CodeLookup& lookup) {
    QString rest = port.mid(1);
    // At most two digits go: "K12A" gives "A", "K123" gives "3".
    for (int i = 0; i < 2; ++i)
        if (startsWithDigit(rest)) rest.remove(0, 1);
    QString dscp;
    return lookup(QStringLiteral("KPType"), rest, dscp) ? dscp : rest;
}

std::vector<PrinterPair> buildPrinterPairs(const std::vector<KitchenPortPrinter>& ports,
                                           const std::function<QString(const QString& port)>& department) {
    std::vector<PrinterPair> pairs;
    for (const KitchenPortPrinter& p : ports) {
        const QString dept = department(p.port);
        if (p.printer.isEmpty() || p.printer.startsWith(QStringLiteral("\\\\"))) continue;
        const QString key = dept + u'-' + p.printer;
        // The first port with a key supplies the pair; later ones are dropped, which keeps port
        // order.
        const bool known = std::any_of(pairs.begin(), pairs.end(), [&](const PrinterPair& e) { return e.key == key; });
        if (!known) pairs.push_back({key, p.printer, dept});
    }
    return pairs;
}

}  // namespace kp::service
