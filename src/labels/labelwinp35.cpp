#include "labels/labelwinp35.h"

#include "foundation/globals.h"
#include "foundation/texthelpers.h"
#include "labels/labelfit.h"
#include "labels/labeltexts.h"
#include "platform/os/clock.h"
#include "platform/text/numbers.h"
#include "render/printstep.h"
#include "render/strips/aloneaddon.h"
#include "render/strips/striprow.h"

#include <cmath>

namespace kp::labels {
namespace {

// The remark without "外帶" and one leading "/", with the add-ons after it.
QString cleanRemark(const QString& itemRemark, const QString& addOnText) {
    QString remark = withoutTakeOut(itemRemark);
    if (!addOnText.isEmpty()) remark += u' ' + addOnText;
    return remark.trimmed();
}

// Feet are placed from the page's bottom edge: the label job prints on
// fixed-size label pages. The top of the foot, which the item ends above.
int footTop(const QString& slipRemark) { return slipRemark.isEmpty() ? 300 : 450; }

void drawFoot(printdoc::PrintControl& vsp, const QString& slipRemark, const QString& tblName, const QString& seq) {
    const int bottom = vsp.PageHeight();
    if (slipRemark.isEmpty()) {
        vsp.setCurrentY(bottom - footTop(slipRemark));
        vsp.setFontSize(11);
        vsp.Text(u'[' + tblName + u'-' + seq + u']');
        return;
    }
    vsp.setCurrentY(bottom - footTop(slipRemark));
    vsp.setFontSize(8);
    vsp.Text(u'[' + tblName + u']' + kLineEnd);
    vsp.setCurrentY(bottom - 220);
    vsp.setFontSize(8);
    vsp.Text(AlignLeftB(slipRemark, 20));
}

// What the item itself puts on a label: each whole unit its price, the
// fraction's share with the first label, so an item's labels add up to its
// order (2.5 × 80: 120 + 80); an item of less than one unit its whole cost.
// A "PT" item has one label whatever its quantity, which shows its price.
double itemAmount(const render::StripRow& row, int splitCount) {
    if (!std::isfinite(row.Qty) || row.ItemType == QStringLiteral("PT")) return row.Price;
    const double whole = std::floor(row.Qty);
    if (whole < 1) return row.Qty * row.Price;
    if (splitCount > 1) return row.Price;
    return row.Price + (row.Qty - whole) * row.Price;
}

// " $" and the item's amount with the add-ons'. A unit label's amount is
// summed in cents and rounded half away from zero to whole currency units:
// 13.50 prints 14 however the sum of its parts falls in binary. A row
// printed as listed shows the add-ons' amount when there is one.
QString amountText(const render::StripRow& row, bool listed, const LabelCall& call, double addOnAmount) {
    if (listed) return addOnAmount == 0 ? QString() : QStringLiteral(" $") + labelNumber(addOnAmount);
    if (row.Qty <= 0) return {};
    const double item = itemAmount(row, call.pvSplitCount);
    if (call.pvSplitCount == 0) return QStringLiteral(" $") + labelNumber(item + addOnAmount);
    const qint64 cents = std::llround(item * 100) + std::llround(addOnAmount * 100);
    const qint64 whole = (std::abs(cents) + 50) / 100;
    return QStringLiteral(" $") + labelNumber(static_cast<double>(cents < 0 ? -whole : whole));
}

// The item with its remark and add-ons in brackets. A return or a rush call
// is no new drink: marked, and without an amount. An add-on or taste row
// printed as listed (see render::printsAsListed) reads as a dish lists it,
// the add-ons after it in the brackets.
QString itemText(const render::StripRow& row, bool listed, const QString& addOnText) {
    if (listed) {
        const QString addOns = addOnText.trimmed();
        const QString qty = render::listedQty(row);
        return render::listedName(row) + (qty.isEmpty() ? QString() : u' ' + qty) +
               (addOns.isEmpty() ? QString() : u'[' + addOns + u']');
    }
    const QString remark = cleanRemark(row.Remark, addOnText);
    QString item = row.ItemName + row.PriceCap;
    if (!remark.isEmpty()) item += u'[' + remark + u']';
    if (row.Qty < 0) item.prepend(QStringLiteral("[退]"));
    if (row.Qty == 0) item.prepend(QStringLiteral("[快]"));
    return item;
}

}  // namespace

bool drawLabelWinP35(printdoc::PrintControl& vsp, const LabelSettings& settings, const db::Recordset& pRST,
                     const LabelCall& call, const QString& addOnText, double addOnAmount) {
    return render::printStep(QStringLiteral("PrintItem_WINP35"), [&] {
        vsp.setCurrentY(0);
        vsp.setCurrentX(0);
        vsp.setFontBold(false);
        os::clock().doEvents();

        const render::StripRow row = render::readStripRow(pRST);
        const QString seq = text::zeroPad(readTblSeq(pRST), 3);
        QString header = labelClock(QStringLiteral("HH:mm")) + u'-' + seq + QStringLiteral(" 數.") +
                         QString::number(call.pvPrintQty) + u'/' + QString::number(call.pvTotalQty);
        if (CustApp == QStringLiteral("TOSK")) header += row.TblName.left(2);
        vsp.setFontSize(8);
        vsp.Text(header + kLineEnd);
        labelRule(vsp, 1600, 50);

        const bool listed = render::printsAsListed(row, pRST);
        const QString item = itemText(row, listed, addOnText);
        const QString line = item + amountText(row, listed, call, addOnAmount) + kLineEnd;
        const auto block = [&](double size) {
            vsp.setFontSize(size);
            vsp.Text(line);
        };
        drawFitted(vsp, charCount(item) > 22 ? 10 : 11, vsp.PageHeight() - footTop(settings.SlipRemark1), block,
                   {row.ItemName, call.pvPrintSNo});

        drawFoot(vsp, settings.SlipRemark1, row.TblName, seq);
    });
}

}  // namespace kp::labels
