#pragma once
// The item strip layout shared by the standard strip and the add-on listing
// strip: one document for one item row with its add-ons folded in. The two
// differ in the header, in how they turn red and back, in the equal-quantity
// add-on form and in where they leave the recordset.

#include "platform/db/recordset.h"
#include "render/strips/striprow.h"
#include "render/strips/striptexts.h"

#include <QString>

namespace kp::render {

class frmTMSlip;
class StripDocument;
struct TMSlipJob;
struct TMSlipSettings;

// The five parameters every strip takes besides the recordset.
struct StripCall {
    QString pvPrintSNo;
    int pvSplitCount = 0;
    QString pvCustTotal;
    QString pvKPName;
};

enum class StripKind { Standard, AddOnListing };

class ItemStrip {
public:
    ItemStrip(frmTMSlip& window, StripKind kind, StripCall call);
    // True when the strip reached the printer.
    bool print(db::Recordset& rs);

private:
    void readRow(const db::Recordset& rs);
    void head(StripDocument& doc);
    void headerLine(StripDocument& doc);
    void redForReturns(StripDocument& doc);
    void timeLine(StripDocument& doc);
    void orderNote(StripDocument& doc);
    void blackItemRows(StripDocument& doc);
    void itemTable(StripDocument& doc);
    void addOns(StripDocument& doc, db::Recordset& rs);
    void footer(StripDocument& doc);
    void lookUpMenu();
    QString addOnMark() const;

    frmTMSlip& w_;
    const TMSlipSettings& s_;
    TMSlipJob& job_;
    StripKind kind_;
    StripCall c_;
    QString proc_;
    StripRow row_;
    QString caption_;     // PriceCap after the size rule
    QString itemName_;    // the name, or the menu's item code
    QString menuRemark_;
    bool red_ = false;    // the standard strip prints red from here on
};

}  // namespace kp::render
