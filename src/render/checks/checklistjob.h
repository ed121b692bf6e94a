#pragma once
// One check list on the ticket renderer's print control, from selecting the
// printer to the ended document: the order read, the item query opened, the
// list numbered, then the head, the item rows and the closing drawn in the
// layout of a profile. Any error abandons the document and is reported under
// the profile's name; its boxes wait in `boxes` until the caller releases
// the renderer.

#include "render/checks/checklistprofile.h"
#include "render/checks/deferredboxes.h"
#include "render/ticket/orderround.h"
#include "render/ticket/ticketrows.h"

#include <QString>
#include <vector>

namespace kp::printdoc {
class PrintControl;
}

namespace kp::render {

class TicketRenderer;
struct TicketSettings;

struct CheckListArgs {
    QString orderPID;
    QString orderTime;  // "" for every open row of the order
    QString printer;    // installed, checked by the caller
};

class CheckListJob {
public:
    CheckListJob(TicketRenderer& renderer, DeferredBoxes& boxes, CheckListProfile profile, CheckListArgs args);
    // True once the document has ended; False when the order or its rows
    // are missing, or after an error.
    bool print();

private:
    enum class Read { Rows, NoHeader, NoRows };
    bool run();
    Read readOrder();
    void startDocument();
    void numberList();
    QString titleText();

    // The head: the title, the order note, the header lines, the column
    // heading.
    void drawTitle(const QString& title);
    void drawMelvoTitle(const QString& title);
    void drawOrderNote();
    void drawHeaderLines();
    void drawColumnHeading();
    // The rows and the closing.
    void drawRows();
    int drawRow(int i);
    void drawGroupMark(const QString& storeID);
    void drawItemCells(const ItemRow& r, const QString& name);
    void drawRemarkRow(const QString& remark);
    int drawAddOnLine(int i);
    void drawClosing();

    void switchRows(const RowColorSwitch& s);
    void setRed(bool on);
    void ruleAcross();
    void marker(const QString& m) { marker_ = m; }
    bool noAmounts() const;
    double rowFontSize() const;
    bool customer(const char* code) const;

    TicketRenderer& w_;
    printdoc::PrintControl& vsp_;
    const TicketSettings& s_;
    DeferredBoxes& boxes_;
    CheckListProfile p_;
    CheckListArgs a_;

    QString marker_;
    OrderHeader header_;
    QString orderNote_;
    QString areaRemark_;
    QString staff_;
    QString number_;
    QString freeRemark_;  // KPNoFreeRemark, ZR only
    std::vector<ItemRow> rows_;
    int itemCount_ = 0;
    bool red_ = false;
    bool titleRed_ = false;
};

}  // namespace kp::render
