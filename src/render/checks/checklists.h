#pragma once
// The five check-list operations of the ticket renderer and the hand-offs
// between them: the standard list gives the job to the MELVO list for that
// customer, else to the English list when PrintKListENG is "Y"; the MELVO
// list and the older list give it to the English list the same way. A
// hand-off runs inside the caller's job and returns its result unchanged.
// The caller holds the renderer and shows the boxes afterwards.

#include "render/checks/deferredboxes.h"

#include <QString>
#include <optional>

namespace kp::render {

class TicketRenderer;
struct CheckListProfile;
struct CheckListArgs;

class CheckLists {
public:
    CheckLists(TicketRenderer& renderer, DeferredBoxes& boxes) : w_(renderer), boxes_(boxes) {}

    // Without a printer, the registry value OPrinter2 read now.
    bool Print_KList(const QString& orderPID, const QString& orderTime, const std::optional<QString>& printer);
    bool Print_KListENG(const QString& orderPID, const QString& orderTime, const QString& printer);
    bool Print_KList_WK(const QString& orderPID, const QString& orderTime, const std::optional<QString>& printer);
    bool Print_KList2(const QString& orderPID, const QString& orderTime, const QString& printer,
                      const QString& deptPrefix);

private:
    // Reached only through Print_KList; its printer is checked already.
    bool Print_KList_2018(const QString& orderPID, const QString& orderTime, const QString& printer);
    bool installed(const QString& printer, const QString& refusal);
    bool englishHandOff() const;
    bool print(const CheckListProfile& profile, const CheckListArgs& args);

    TicketRenderer& w_;
    DeferredBoxes& boxes_;
};

}  // namespace kp::render
