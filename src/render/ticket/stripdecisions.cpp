/*
 * Answers the strip driving's questions about one item row and prints or stores nothing itself.
 * StripDriving::perRowStrips reads the row into a DrivenRow, asks the two skip tests, and only for
 * a row that passes both takes a number and asks about red and one strip per unit. The settings
 * come in as a DrivingSettings, compared as text.
 */
#include "render/ticket/stripdecisions.h"

#include "platform/text/numbers.h"
#include "render/strips/aloneaddon.h"
#include "render/strips/striprow.h"

namespace kp::render {
namespace {

const QString kY = QStringLiteral("Y");

// A single item served "外帶" counts as take-out even in an order that is not.
bool takeOutItem(const DrivenRow& r, bool takeOutOrder) {
    return takeOutOrder || r.ServType == QStringLiteral("外帶");
}

QString fieldText(const db::Recordset& rs, const char* name) { return rs.field(QLatin1String(name)).text(); }

}  // namespace

DrivenRow readDrivenRow(const db::Recordset& rs) {
    DrivenRow r;
    r.ItemName = fieldText(rs, "ItemName");
    r.ItemType = fieldText(rs, "ItemType");
    r.ServType = fieldText(rs, "ServType");
    r.RefKPType = fieldText(rs, "RefKPType");
    r.Remark = fieldText(rs, "Remark");
    r.KSMark = fieldText(rs, "KSMark");
    r.Qty = text::toNumber(fieldText(rs, "Qty"));
    return r;
}

QString remarkMark(const DrivenRow& r) {
    if (r.ItemName.endsWith(QStringLiteral("!R"))) return QStringLiteral("!");
    return r.Remark.left(1);
}

// A name ending "^" and a held-back row print no strip of their own.
bool heldOrHidden(const DrivenRow& r, const DrivingSettings& s) {
    if (r.ItemName.endsWith(u'^')) return true;
    // Looks at the remark itself, not at remarkMark, which answers "!" for a name ending "!R" and
    // would let such a held-back row print.
    return !s.KPFire.isEmpty() && r.Remark.left(1) == QStringLiteral("^");
}

bool skipsStrip(const DrivenRow& r, const DrivingSettings& s) {
    if (isRuleRow(r.ItemName)) return true;
    if (r.Qty < 0 && s.KPReturnNoSlip == kY) return true;
    return heldOrHidden(r, s);
}

bool skipsWithItsDish(const DrivenRow& r, const db::Recordset& rs, const DrivingSettings& s) {
    if (!isAddOnType(r.ItemType)) return false;
    const RoundReading& reading = roundReading(rs);
    // Positions count from 1 and the reading's indexes from 0: row 3 is index 2, and a dish at
    // index 1 is read at position 2.
    const int at = rs.absolutePosition() - 1;
    const std::optional<int> dishAt = reading.dishIndex(at);
    if (!dishAt) return false;
    db::Recordset cursor = rs;
    cursor.setAbsolutePosition(*dishAt + 1);
    const DrivenRow dish = readDrivenRow(cursor);
    // For a dish of -1, an add-on of 1 right after it is skipped; behind a rule row the 1 prints,
    // while 0 or -1 is skipped.
    if (dish.Qty < 0 && s.KPReturnNoSlip == kY) return !reading.behindRule(at) || !(r.Qty > 0);
    return heldOrHidden(dish, s);
}

// A mark ending in 47 prints as "-C47". KPNoNo comes last and so overrides that; the caller still
// stores the full mark.
QString printedStripNumber(const QString& mark, const DrivingSettings& s) {
    QString printed = mark;
    if (s.HideTimeMark == kY || s.HideTimeMark == QStringLiteral("P")) printed = QStringLiteral("-C") + mark.right(2);
    if (s.KPNoNo == kY) printed.clear();
    return printed;
}

bool stripPerUnit(const DrivenRow& r, bool takeOutOrder, const DrivingSettings& s) {
    const QString& t = r.ItemType;
    bool perUnit = false;
    if (t == QStringLiteral("S1") || t == QStringLiteral("SN")) perUnit = s.KPSplitS1item == kY && r.Qty > 1;
    else if (t == QStringLiteral("S2") || t == QStringLiteral("S3") || t == QStringLiteral("SX"))
        perUnit = s.KPSplitS2item == kY && r.Qty > 1;
    else if (t == QStringLiteral("PS")) perUnit = r.Qty > 1;
    // The take-out rule can only take the split away, never grant it: 3 units become one strip
    // unless KPTakeOutSplit is "Y".
    if (perUnit && takeOutItem(r, takeOutOrder) && s.KPTakeOutSplit != kY) return false;
    return perUnit;
}

bool redStrip(const DrivenRow& r, bool takeOutOrder, bool grouped, const DrivingSettings& s) {
    if (takeOutItem(r, takeOutOrder) && s.KPTakeOutRED == kY) return true;
    // The per-row pass asks with `grouped` false, so there a negative quantity alone does not make
    // a strip red.
    if (grouped && r.Qty < 0) return true;
    return remarkMark(r) == QStringLiteral("!");
}

}  // namespace kp::render
