#include "render/ticket/stripdecisions.h"

#include "platform/text/numbers.h"
#include "render/strips/aloneaddon.h"
#include "render/strips/striprow.h"

namespace kp::render {
namespace {

const QString kY = QStringLiteral("Y");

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

bool skipsStrip(const DrivenRow& r, const DrivingSettings& s) {
    if (isRuleRow(r.ItemName)) return true;
    if (r.Qty < 0 && s.KPReturnNoSlip == kY) return true;
    if (r.ItemName.endsWith(u'^')) return true;
    return !s.KPFire.isEmpty() && r.Remark.left(1) == QStringLiteral("^");
}

bool skipsWithItsReturn(const DrivenRow& r, const db::Recordset& rs, const DrivingSettings& s) {
    if (s.KPReturnNoSlip != kY || !isAddOnType(r.ItemType)) return false;
    return addOnDish(rs) == AddOnDish::Returned;
}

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
    if (perUnit && takeOutItem(r, takeOutOrder) && s.KPTakeOutSplit != kY) return false;
    return perUnit;
}

bool redStrip(const DrivenRow& r, bool takeOutOrder, bool grouped, const DrivingSettings& s) {
    if (takeOutItem(r, takeOutOrder) && s.KPTakeOutRED == kY) return true;
    if (grouped && r.Qty < 0) return true;
    return remarkMark(r) == QStringLiteral("!");
}

}  // namespace kp::render
