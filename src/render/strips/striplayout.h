#pragma once
// What every item strip layout shares: the renderer's settings and job, the
// call, the item row read once at the start, and the steps that several
// layouts print the same way. A layout derives from it and prints its own
// sequence of steps.

#include "platform/db/recordset.h"
#include "render/strips/addonfolding.h"
#include "render/strips/striprow.h"
#include "render/strips/striptexts.h"

#include <QString>

namespace kp::render {

class TicketRenderer;
class StripDocument;
struct TicketJob;
struct TicketSettings;

// The five parameters every strip takes besides the recordset.
struct StripCall {
    QString pvPrintSNo;
    int pvSplitCount = 0;
    QString pvCustTotal;
    QString pvKPName;
};

class StripLayout {
protected:
    StripLayout(TicketRenderer& renderer, StripCall call, QString procName);

    // A fresh strip: nothing listed yet, the item read and looked up.
    void prepare(const db::Recordset& rs, bool withMenuRemark);
    // The item row (missing columns give one error record) and the caption
    // after the size rule.
    void readItem(const db::Recordset& rs);
    // From the menu the kitchen remark (when `withMenuRemark`) and the item
    // code that replaces the name.
    void lookUpMenu(bool withMenuRemark);
    // Starts the strip's document under its title.
    void start(StripDocument& doc);
    // "Arial" at `size`, not bold, at the top margin.
    void plainHead(StripDocument& doc, double size, bool topMargin);
    // "<RED>" in the red device font, then "Arial" 16: what follows is red.
    void redHead(StripDocument& doc);
    // Left aligned; the red head under chkPrintKPItemRED "Y", otherwise
    // "Arial" 16 at the top margin.
    void head(StripDocument& doc);
    // Department "-" number (and unit), table label and the table or order,
    // then below it.
    void dashHeaderLine(StripDocument& doc);
    // Without the red head a return or rush call prints red from here on,
    // in the red device font; under it an order, and an add-on alone that
    // is neither, turns black.
    void redForReturns(StripDocument& doc);
    void blackUnderRedHead(StripDocument& doc);
    // After the header line: not bold, left, back to the margin, 420 lower.
    void belowHeader(StripDocument& doc);
    // Red ink and the red device font, nothing printed: the lines after it
    // print red in that font.
    void redInk(StripDocument& doc);
    // The primer switches (step back 200), then "Arial" again.
    void switchRed(StripDocument& doc);
    void switchBlack(StripDocument& doc);
    // With chkKPortItemTime "Y" the order time and guests at 14 pt;
    // otherwise the order user in 20 bytes, `label` and the time of printing
    // at `size`.
    void timeLine(StripDocument& doc, double size, const QString& label);
    void printTimeLine(StripDocument& doc, double size, const QString& label);
    void orderNote(StripDocument& doc);
    // Bold, KPItemFontSize, left, border 3, line settings.
    void itemTableSettings(StripDocument& doc);
    ItemText itemCell() const;
    // The item table row in the layout's form; an add-on printed alone as
    // the ticket lists it.
    TableRowOp itemRowOp(ItemRowForm form) const;
    // Folds the add-ons after the item and tells the driving which rows
    // the strip carries.
    FoldResult foldAddOns(db::Recordset& rs, FoldForm form);
    // "Arial" not bold, the minimum length and the footer line.
    void footer(StripDocument& doc);
    // The table name under the footer (KPAddTblName "Y").
    void tableNameLine(StripDocument& doc);
    // Ends the document: buzzer, EndDoc, job log. True when it reached the
    // printer.
    bool finish(StripDocument& doc);

    TicketRenderer& w_;
    const TicketSettings& s_;
    TicketJob& job_;
    StripCall c_;
    QString proc_;
    StripRow row_;
    QString caption_;     // PriceCap after the size rule
    QString itemName_;    // the name, or the menu's item code
    QString menuRemark_;
    // An add-on printed alone that is no rush call and no return: no red
    // switch, its name as the ticket lists it.
    bool listed_ = false;
};

}  // namespace kp::render
