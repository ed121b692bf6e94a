// The label renderer's label designs and price sticker: each makes sure the
// renderer is loaded, then draws on its print control with its settings.

#include "labels/designscompact.h"
#include "labels/designsshop.h"
#include "labels/labelrenderer.h"
#include "labels/pricesticker.h"

namespace kp::labels {

// One of five designs that share drawShopDesign and differ here in the enum value and in whether
// they pass a remark. The designs leave busy_ alone, so one called during a label job would draw
// on the same print control as that job.
bool LabelRenderer::TMCOP40(const QVariant& pvCount, const QString& pvItemName, const QVariant& pvPrice,
                            const QString& pvPriceCap, const QString& pvItemNote, const QString& pvCheckNo,
                            const QVariant& pvTotalCount, const QVariant& pvPrintCount, const QString& pvTblName,
                            const QString& pvItemRemark) {
    // Must come before the drawing: until the settings have been read, settings_ holds its initial
    // values and the print control has not been given the label font, the zero margins or the
    // wrapping. After the first time it costs one test of a flag.
    Load();
    // The ten values are matched by position, not by name. pvItemNote and pvCheckNo are both
    // strings and stand side by side, so exchanging them would compile and print each in the
    // other's place.
    return drawShopDesign(ShopDesign::TMCOP40, vsp_, settings_,
                          {pvCount, pvItemName, pvPrice, pvPriceCap, pvItemNote, pvCheckNo, pvTotalCount,
                           pvPrintCount, pvTblName, pvItemRemark});
}

// Besides TMCOP40 the one design here that takes an item remark; the others have no parameter for
// it.
bool LabelRenderer::WINP50A(const QVariant& pvCount, const QString& pvItemName, const QVariant& pvPrice,
                            const QString& pvPriceCap, const QString& pvItemNote, const QString& pvCheckNo,
                            const QVariant& pvTotalCount, const QVariant& pvPrintCount, const QString& pvTblName,
                            const QString& pvItemRemark) {
    Load();
    return drawShopDesign(ShopDesign::WINP50A, vsp_, settings_,
                          {pvCount, pvItemName, pvPrice, pvPriceCap, pvItemNote, pvCheckNo, pvTotalCount,
                           pvPrintCount, pvTblName, pvItemRemark});
}

// Without a remark parameter, so a caller with a remark to print has to choose TMCOP40 or WINP50A.
bool LabelRenderer::WINP35A(const QVariant& pvCount, const QString& pvItemName, const QVariant& pvPrice, const QString& pvPriceCap,
                            const QString& pvItemNote, const QString& pvCheckNo, const QVariant& pvTotalCount,
                            const QVariant& pvPrintCount, const QString& pvTblName) {
    Load();
    // The closing {} fills the tenth place, the item remark, with an empty value. The places
    // before it must stay as they are, since the same list type serves the designs that do pass a
    // remark.
    return drawShopDesign(ShopDesign::WINP35A, vsp_, settings_,
                          {pvCount, pvItemName, pvPrice, pvPriceCap, pvItemNote, pvCheckNo, pvTotalCount,
                           pvPrintCount, pvTblName, {}});
}

bool LabelRenderer::XBTP40(const QVariant& pvCount, const QString& pvItemName, const QVariant& pvPrice, const QString& pvPriceCap,
                           const QString& pvItemNote, const QString& pvCheckNo, const QVariant& pvTotalCount,
                           const QVariant& pvPrintCount, const QString& pvTblName) {
    Load();
    return drawShopDesign(ShopDesign::XBTP40, vsp_, settings_,
                          {pvCount, pvItemName, pvPrice, pvPriceCap, pvItemNote, pvCheckNo, pvTotalCount,
                           pvPrintCount, pvTblName, {}});
}

// Not what the label job uses for a port of type "WINP40": WindowDrawer sends that type to
// PrintItem_P40, which draws from a recordset row. A change to this design leaves those labels as
// they are.
bool LabelRenderer::WINP40(const QVariant& pvCount, const QString& pvItemName, const QVariant& pvPrice, const QString& pvPriceCap,
                           const QString& pvItemNote, const QString& pvCheckNo, const QVariant& pvTotalCount,
                           const QVariant& pvPrintCount, const QString& pvTblName) {
    Load();
    return drawShopDesign(ShopDesign::WINP40, vsp_, settings_,
                          {pvCount, pvItemName, pvPrice, pvPriceCap, pvItemNote, pvCheckNo, pvTotalCount,
                           pvPrintCount, pvTblName, {}});
}

// The first of the three designs drawn by drawCompactDesign. As with WINP40, the port type of the
// same name goes elsewhere, to PrintItem_WINP35.
bool LabelRenderer::WINP35(const QVariant& pvCount, const QString& pvItemName, const QVariant& pvPrice, const QString& pvPriceCap,
                           const QString& pvItemNote, const QString& pvCheckNo, const QVariant& pvTotalCount,
                           const QVariant& pvPrintCount, const QString& pvTblName) {
    Load();
    // The value list has the same ten places in the same order as for the shop designs, so a new
    // field has to be added to both groups of calls.
    return drawCompactDesign(CompactDesign::WINP35, vsp_, settings_,
                          {pvCount, pvItemName, pvPrice, pvPriceCap, pvItemNote, pvCheckNo, pvTotalCount,
                           pvPrintCount, pvTblName, {}});
}

bool LabelRenderer::WINP35_NSP(const QVariant& pvCount, const QString& pvItemName, const QVariant& pvPrice, const QString& pvPriceCap,
                               const QString& pvItemNote, const QString& pvCheckNo, const QVariant& pvTotalCount,
                               const QVariant& pvPrintCount, const QString& pvTblName) {
    Load();
    // pvCount is handed on untouched here too; that this design draws a single label is decided by
    // the drawing function from the enum value, not by this call.
    return drawCompactDesign(CompactDesign::WINP35_NSP, vsp_, settings_,
                          {pvCount, pvItemName, pvPrice, pvPriceCap, pvItemNote, pvCheckNo, pvTotalCount,
                           pvPrintCount, pvTblName, {}});
}

bool LabelRenderer::WINP25D(const QVariant& pvCount, const QString& pvItemName, const QVariant& pvPrice, const QString& pvPriceCap,
                            const QString& pvItemNote, const QString& pvCheckNo, const QVariant& pvTotalCount,
                            const QVariant& pvPrintCount, const QString& pvTblName) {
    Load();
    return drawCompactDesign(CompactDesign::WINP25D, vsp_, settings_,
                          {pvCount, pvItemName, pvPrice, pvPriceCap, pvItemNote, pvCheckNo, pvTotalCount,
                           pvPrintCount, pvTblName, {}});
}

// Takes no value list: the sticker needs just a count, a code and a price. Both the count and the
// price are QVariant, so their order in the call below is not checked by the compiler.
bool LabelRenderer::WIN_30S(const QVariant& pvCount, const QString& pvItemCode, const QVariant& pvPrice) {
    Load();
    return drawPriceStickers(vsp_, settings_, pvCount, pvItemCode, pvPrice);
}

}  // namespace kp::labels
