/*
 * Turns an item row into up to two independent menu lookups, one for the remark and one for the
 * code; a miss leaves its field empty, so the caller keeps the name it has.
 */
#include "render/strips/stripmenu.h"

#include "platform/text/numbers.h"

namespace kp::render {
namespace {

bool isSetPart(const QString& t) {
    return t == QStringLiteral("S2") || t == QStringLiteral("S3") || t == QStringLiteral("SX");
}

std::optional<MenuItemInfo> byType(MenuLookup& menu, const StripRow& r) {
    // Checked first because toNumber() reads a non-number as 0, which would search for type 0.
    if (!text::isNumeric(r.TypeNo)) return std::nullopt;
    return menu.byType(text::toNumber(r.TypeNo), r.ItemName);
}

}  // namespace

StripMenuText lookUpStripMenu(MenuLookup& menu, const StripRow& r, const QString& KPPrintMenuRemark,
                              const QString& KPPrintItemCode) {
    StripMenuText out;
    if (KPPrintMenuRemark == QStringLiteral("Y")) {
        const auto m = isSetPart(r.ItemType) ? menu.byName(r.ItemName) : byType(menu, r);
        if (m) out.menuRemark = m->Remark;
    }
    if (KPPrintItemCode == QStringLiteral("Y")) {
        const auto m = byType(menu, r);
        if (m && !m->ItemCode.isEmpty()) out.itemCode = m->ItemCode;
    }
    return out;
}

}  // namespace kp::render
