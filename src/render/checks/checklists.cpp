/*
 * Chooses the layout for each check-list request and prints it. An operation settles the printer,
 * refuses one that is not installed, may pass the job on to another layout, and otherwise gives
 * its profile to print(). Each print() call builds a new CheckListJob, so counters and colour
 * state start afresh for every list.
 */
#include "render/checks/checklists.h"

#include "foundation/globals.h"
#include "foundation/textlog.h"
#include "platform/core/notifier.h"
#include "platform/settings/registry.h"
#include "render/checks/checklistjob.h"
#include "render/checks/checklistprofile.h"
#include "render/ticketrenderer.h"

namespace kp::render {
namespace {

// Only a missing argument reads the registry; an empty name that was passed in stays empty.
QString registryPrinter(const std::optional<QString>& printer) {
    if (printer) return *printer;
    return settings::GetSetting(QStringLiteral("DO3"), QStringLiteral("KP"), QStringLiteral("OPrinter2"));
}

}  // namespace

bool CheckLists::Print_KList(const QString& orderPID, const QString& orderTime, const std::optional<QString>& printer) {
    const QString device = registryPrinter(printer);
    // Logged ahead of the printer check, so a refused request leaves its line too.
    WriteLog(QStringLiteral("菜口單列印:") + orderPID + u'/' + orderTime + u'/' + device);
    if (!installed(device, kListProfile().noPrinterText)) return false;
    // Comes before the English test, yet PrintKListENG "Y" still wins for this customer, because
    // Print_KList_2018 makes the same test first.
    if (CustApp == QStringLiteral("MELVO")) return Print_KList_2018(orderPID, orderTime, device);
    if (englishHandOff()) return Print_KListENG(orderPID, orderTime, device);
    return print(kListProfile(), {orderPID, orderTime, device});
}

bool CheckLists::Print_KList_2018(const QString& orderPID, const QString& orderTime, const QString& printer) {
    if (englishHandOff()) return Print_KListENG(orderPID, orderTime, printer);
    return print(kList2018Profile(), {orderPID, orderTime, printer});
}

bool CheckLists::Print_KListENG(const QString& orderPID, const QString& orderTime, const QString& printer) {
    const CheckListProfile profile = kListEngProfile();
    // A handed-off job is checked a second time here, because this operation can also be called
    // directly.
    if (!installed(printer, profile.noPrinterText)) return false;
    return print(profile, {orderPID, orderTime, printer});
}

bool CheckLists::Print_KList_WK(const QString& orderPID, const QString& orderTime,
                                const std::optional<QString>& printer) {
    const QString device = registryPrinter(printer);
    const CheckListProfile profile = kListWKProfile();
    if (!installed(device, profile.noPrinterText)) return false;
    if (englishHandOff()) return Print_KListENG(orderPID, orderTime, device);
    return print(profile, {orderPID, orderTime, device});
}

// Has no hand-off: the second station's list keeps its layout even with PrintKListENG "Y".
bool CheckLists::Print_KList2(const QString& orderPID, const QString& orderTime, const QString& printer,
                              const QString& deptPrefix) {
    const CheckListProfile profile = kList2Profile(deptPrefix);
    if (!installed(printer, profile.noPrinterText)) return false;
    return print(profile, {orderPID, orderTime, printer});
}

// The box is only added to boxes_, and the caller gets False at once.
bool CheckLists::installed(const QString& printer, const QString& refusal) {
    if (w_.IsPrinterInstalled(printer)) return true;
    boxes_.message(refusal + printer, mb::OKOnly | mb::Exclamation);
    return false;
}

bool CheckLists::englishHandOff() const { return w_.settings().PrintKListENG == QStringLiteral("Y"); }

bool CheckLists::print(const CheckListProfile& profile, const CheckListArgs& args) {
    return CheckListJob(w_, boxes_, profile, args).print();
}

}  // namespace kp::render
