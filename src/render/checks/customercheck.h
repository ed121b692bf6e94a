#pragma once
// One customer check ("結帳單") on the ticket renderer's print control, from
// the printer check to the ended document: the bill read, the head context
// filled, the head, the item table with its merged-order markers, the free
// items, the card and remark lines, the room charges, the totals and the
// foot. The check places everything from its own left offset (0) and its
// own bottom, so the renderer's settings stay as they were loaded. Any error
// abandons the document and is reported under "frmTMSlip_PrintCheck"; its
// boxes wait in `boxes` until the caller releases the renderer.

#include "platform/db/recordset.h"

#include <QString>

namespace kp::printdoc {
class PrintControl;
}

namespace kp::render {

class TicketRenderer;
class DeferredBoxes;
struct TicketSettings;
struct CheckHeadContext;

struct CustomerCheckArgs {
    QString printer;
    QString checkNo;
    bool preview = false;
};

class CustomerCheck {
public:
    CustomerCheck(TicketRenderer& renderer, DeferredBoxes& boxes, CustomerCheckArgs args);
    // True once the document has ended (kept for display when previewed);
    // False otherwise. The control's Preview is as it was afterwards.
    bool print();

private:
    struct Bill;
    bool run();
    int tailY(int pageHeight) const;
    bool readBill(Bill& bill);
    QString payText(const Bill& bill);
    db::Recordset itemQuery();
    bool firstOrder(db::Recordset& items);

    void drawItems(db::Recordset& items);
    void drawItem(db::Recordset& items);
    QString remarks(const QString& orderPID, const QString& itemName);
    void drawFreeItems();
    void drawCardAndRemark(const Bill& bill);
    void drawRoomCharges();
    void drawTotals(const Bill& bill, int pageHeight);

    bool grouped() const;
    bool skipping() const;

    TicketRenderer& w_;
    printdoc::PrintControl& vsp_;
    const TicketSettings& s_;
    CheckHeadContext& head_;
    DeferredBoxes& boxes_;
    CustomerCheckArgs a_;
    int bottomY_ = 0;
};

}  // namespace kp::render
