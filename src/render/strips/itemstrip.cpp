/*
 * Prints one item's strip in one of two forms chosen by `kind_`. `print` reads the current row,
 * hands QV items to another strip, and otherwise draws the parts in a fixed order on one
 * `StripDocument`. `red_` carries the colour from step to step, so the head must come before the
 * red turn, and the footer step switches back to black. The recordset is shared with the caller:
 * folding add-ons moves it forward, and the listing form walks it back towards the item.
 */
#include "render/strips/itemstrip.h"

#include "foundation/globals.h"
#include "foundation/textlog.h"
#include "platform/core/error.h"
#include "render/ticketrenderer.h"
#include "render/strips/stripdocument.h"

namespace kp::render {
namespace {

const QString kY = QStringLiteral("Y");

}  // namespace

ItemStrip::ItemStrip(TicketRenderer& renderer, StripKind kind, StripCall call)
    : StripLayout(renderer, std::move(call),
                  kind == StripKind::Standard ? QStringLiteral("PrintKPortShortSize") : QStringLiteral("PrintKPortItem_A1PS")),
      kind_(kind) {}

bool ItemStrip::print(db::Recordset& rs) {
    // Comes before the QV return, so that path starts cleared as well.
    job_.clearFolded();
    readItem(rs);
    // The QV department's items of the customer "QV" print the QV strip;
    // whether it reached the printer is this strip's answer.
    if (row_.RefKPType == QStringLiteral("QV") && CustApp == QStringLiteral("QV"))
        return w_.PrintKPortQVSlip(rs, c_.pvPrintSNo, c_.pvSplitCount, c_.pvCustTotal, c_.pvKPName);
    lookUpMenu(true);

    // Created after the QV return, so a QV item sets up no document here.
    StripDocument doc(w_.vsp(), proc_);
    start(doc);
    standardHead(doc);
    headerLine(doc);
    redTurn(doc);
    timeLines(doc);
    orderNote(doc);
    // Under the listing strip's red head an order prints black; returns and
    // rush calls stay red.
    if (kind_ == StripKind::AddOnListing) blackUnderRedHead(doc);
    itemTable(doc);
    // Comes after the item row: from here on the recordset may stand on an add-on, while `row_`
    // still holds the item.
    addOns(doc, rs);
    footerAndTable(doc);
    return finish(doc);
}

// Setting `red_` here also makes `redTurn` return at once, so a standard strip that is red from
// its head gets no second switch.
void ItemStrip::standardHead(StripDocument& doc) {
    // The standard strip's red head makes the whole strip red.
    if (kind_ == StripKind::Standard && s_.chkPrintKPItemRED == kY) red_ = true;
    head(doc);
}

void ItemStrip::headerLine(StripDocument& doc) {
    if (kind_ == StripKind::AddOnListing) {
        dashHeaderLine(doc);
        return;
    }
    const bool zento = CustApp == QStringLiteral("ZENTO");
    const QString key = headerKey(row_, {HideTimeMark, s_.chkNoSeqNo, s_.KPItemNoSeqIN, zento});
    // This customer's strips never carry the table label, from this strip on.
    if (zento) w_.setKPortTableLabel(QString());
    // Reads the table label only now, after the reset above; built any earlier, the line would
    // still carry it.
    const QString line =
        render::headerLine(c_.pvKPName, c_.pvPrintSNo, c_.pvSplitCount, w_.KPortTableLabel(), key, QStringLiteral(" "));
    doc.draw([&] { doc.vsp().Text(line); });
    belowHeader(doc);
}

void ItemStrip::redTurn(StripDocument& doc) {
    if (kind_ == StripKind::AddOnListing) {
        redForReturns(doc);
        return;
    }
    // On the standard strip a quantity of 0 or below turns the rest red, unless the row prints as
    // listed or the strip is red already.
    if (row_.Qty > 0 || listed_ || red_) return;
    red_ = true;
    switchRed(doc);
}

void ItemStrip::timeLines(StripDocument& doc) {
    printdoc::PrintControl& vsp = doc.vsp();
    if (CustApp != QStringLiteral("ZENTO")) {
        timeLine(doc, 9, QStringLiteral("印單時間:"));
        return;
    }
    doc.draw([&] {
        vsp.setFontSize(12);
        vsp.Paragraph(QStringLiteral("點餐時間: ") + row_.OrderTime);
    });
    if (row_.RefKPType == QStringLiteral("K3")) return;
    const std::optional<QString> serve = servingTime(row_.OrderTime);
    // An order time that gives no serving time costs only this line: it is logged and the strip
    // goes on.
    if (!serve) {
        WriteErrLog(proc_, ErrorValue{err::TypeMismatch,
                                      QStringLiteral("Order time \"%1\" is not a time").arg(row_.OrderTime)});
        return;
    }
    doc.draw([&] { vsp.Paragraph(QStringLiteral("出餐時間: ") + *serve); });
}

void ItemStrip::itemTable(StripDocument& doc) {
    printdoc::PrintControl& vsp = doc.vsp();
    doc.draw([&] { vsp.setCurrentY(vsp.CurrentY() + 20); });
    itemTableSettings(doc);
    const ItemRowForm form{wrappedRemark(row_.Remark), true, s_.KPAlertQty == kY};
    const TableRowOp op = itemRowOp(form);
    doc.draw([&] { vsp.AddTableRows(op.format, {}, {op.cells}); });
}

void ItemStrip::addOns(StripDocument& doc, db::Recordset& rs) {
    // A row that is itself an add-on, or one of quantity 0, folds nothing, so the recordset stays
    // where it is.
    if (isAddOnType(row_.ItemType) || row_.Qty == 0) return;
    FoldForm form{s_.KPSlipA1Line == kY, std::nullopt};
    if (kind_ == StripKind::AddOnListing) form.itemQty = row_.Qty;
    const FoldResult folded = foldAddOns(rs, form);
    // Both numbers are needed to walk back; if either is missing, the recordset stays where the
    // folding stopped.
    if (kind_ == StripKind::AddOnListing && row_.RNo && folded.lastRNo)
        moveBackToItem(rs, *row_.RNo, *folded.lastRNo, proc_);
    // Tested after the walk back, so the listing form returns the recordset even when the fold
    // gave no text.
    if (folded.text.isEmpty()) return;
    doc.draw([&] { doc.vsp().AddTableRows(QStringLiteral("150|3500;"), {}, {{QString(), folded.text}}); });
}

void ItemStrip::footerAndTable(StripDocument& doc) {
    // The footer is drawn before the switch to black, the table name line after it; swapping them
    // would change the colour in force for each on a red strip.
    footer(doc);
    if (red_) switchBlack(doc);
    tableNameLine(doc);
}

}  // namespace kp::render
