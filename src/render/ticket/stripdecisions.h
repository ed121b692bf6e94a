#pragma once
// What the strip driving decides for one item row: skip it, how its number
// prints, one strip per unit, red.

#include "platform/db/recordset.h"

#include <QString>

namespace kp::render {

// One row as the driving reads it (null reads as "", a Qty that is not a
// number as 0).
struct DrivenRow {
    QString ItemName;
    QString ItemType;
    QString ServType;
    QString RefKPType;
    QString Remark;
    QString KSMark;
    double Qty = 0;
};

// The current row (a group's row too: its Qty is the group's sum).
DrivenRow readDrivenRow(const db::Recordset& rs);

struct DrivingSettings {
    QString KPReturnNoSlip;
    QString KPFire;
    QString KPTakeOutSplit;
    QString KPTakeOutRED;
    QString KPSplitS1item;
    QString KPSplitS2item;
    QString HideTimeMark;
    QString KPNoNo;
};

// The remark's first character; "!" for a name ending in "!R".
QString remarkMark(const DrivenRow& r);

// Rule and page-break rows, returns under KPReturnNoSlip, names ending in
// "^" and rows held back under KPFire print no strip.
bool skipsStrip(const DrivenRow& r, const DrivingSettings& s);
// The add-on and taste rows of a dish that prints no strip go with it: those
// of a name ending "^" or a held-back dish print no strip of their own and
// stay unmarked while it does. Under KPReturnNoSlip "Y" those right after a
// skipped return are part of what was taken back, whatever their quantity;
// behind a rule row only the ones of 0 or less are, and a new extra there
// prints as the order the ticket shows. `rs` stands on the row (the round's
// rows in list order).
bool skipsWithItsDish(const DrivenRow& r, const db::Recordset& rs, const DrivingSettings& s);

// A new strip's number as printed: "-C" and its last two digits under
// HideTimeMark "Y" or "P", nothing under KPNoNo "Y".
QString printedStripNumber(const QString& mark, const DrivingSettings& s);

// One strip per unit: set heads, set parts and "PS" items of more than one,
// as the settings choose; a take-out item only under KPTakeOutSplit "Y".
bool stripPerUnit(const DrivenRow& r, bool takeOutOrder, const DrivingSettings& s);

// Take-out under KPTakeOutRED, and a remark mark "!"; in the grouped pass
// also a return.
bool redStrip(const DrivenRow& r, bool takeOutOrder, bool grouped, const DrivingSettings& s);

}  // namespace kp::render
