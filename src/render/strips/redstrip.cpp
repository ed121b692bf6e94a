/*
 * Prints one recordset row as a strip in the red device font, with the add-ons of an ordinary item
 * folded into one cell below it. print() first fills row_, listed_, caption_ and itemName_ and
 * only then opens the document, whose name needs the row's OrderPID. Head, item table and footer
 * follow from top to bottom; head() also builds heading_, which the footer may repeat. The folded
 * rows are reported through the job's foldedRows and foldedRNos.
 */
#include "render/strips/redstrip.h"

#include "foundation/dbconnect.h"
#include "foundation/globals.h"
#include "foundation/textlog.h"
#include "platform/core/error.h"
#include "platform/os/clock.h"
#include "platform/printdoc/fontface.h"
#include "platform/text/numbers.h"
#include "render/ticketrenderer.h"
#include "render/printconventions.h"
#include "render/strips/addonfolding.h"
#include "render/strips/aloneaddon.h"
#include "render/strips/stripdocument.h"
#include "render/strips/stripmenu.h"
#include "render/strips/striptexts.h"
#include "render/ticket/orderround.h"

namespace kp::render {
namespace {

const QString kProc = QStringLiteral("PrintKPortRed");
const QString kY = QStringLiteral("Y");

QString num(double v) { return text::shortestDecimal(v); }

}  // namespace

// The strip works on the renderer's own job and settings through references, so what addOns writes
// to job_ is still there for the caller after the strip is gone.
RedStrip::RedStrip(TicketRenderer& renderer, StripCall call)
    : w_(renderer), s_(renderer.settings()), job_(renderer.job()), c_(std::move(call)) {}

bool RedStrip::print(db::Recordset& rs) {
    job_.clearFolded();
    readRow(rs);
    caption_ = stripCaption(row_.ItemName, row_.PriceCap);
    // Set before the code lookup, so that the row's own name stands whenever the lookup is off or
    // finds no code. The caption is worked out from ItemName too, not from the code that may
    // replace it.
    itemName_ = row_.ItemName;
    lookUpItemCode();

    StripDocument doc(w_.vsp(), kProc);
    // The line settings come only before the item table.
    doc.start(StripDocument::docName(w_.vsp().Device(), c_.pvKPName, row_.OrderPID, c_.pvPrintSNo), std::nullopt);
    head(doc);
    itemTable(doc, rs);
    footer(doc);
    return doc.finish(job_.KPortBellDone, s_.LogMode);
}

// When the row itself can't be read, the method stops with listed_ false. Absent columns don't
// stop the strip: their names are gathered in missing and logged together as one entry.
void RedStrip::readRow(const db::Recordset& rs) {
    QStringList missing;
    listed_ = false;
    if (!printStep(kProc, [&] { row_ = readStripRow(rs, &missing); })) return;
    if (!missing.isEmpty())
        WriteErrLog(kProc, ErrorValue{err::InvalidCall, QStringLiteral("The item rows have no column %1; read as empty")
                                                            .arg(missing.join(QStringLiteral(", ")))});
    printStep(kProc, [&] { listed_ = printsAsListed(row_, rs); });
}

void RedStrip::lookUpItemCode() {
    if (KPPrintItemCode != kY) return;
    printStep(kProc, [&] {
        DbMenuLookup menu(requireCN(), kProc);
        const StripMenuText m = lookUpStripMenu(menu, row_, QStringLiteral("N"), KPPrintItemCode);
        // Without an item code in the menu text, itemName_ keeps the row's name.
        if (m.itemCode) itemName_ = *m.itemCode;
    });
}

void RedStrip::head(StripDocument& doc) {
    printdoc::PrintControl& vsp = doc.vsp();
    // Everything up to the buzzer stays in the red device font.
    doc.draw([&] {
        vsp.setTextAlign(0);
        redMarker(vsp, 9);
        vsp.setFontSize(17);
        vsp.setCurrentX(0);
    });
    const QString key = headerKey(row_, {HideTimeMark, s_.chkNoSeqNo, s_.KPItemNoSeqIN, false});
    // Kept in a member because footer() prints the same heading again at a larger distance from
    // the item, so head() has to run first.
    heading_ = headerLine(c_.pvKPName, c_.pvPrintSNo, c_.pvSplitCount, QString(), key, QStringLiteral("-"));
    doc.draw([&] { vsp.Text(heading_); });
    doc.draw([&] {
        vsp.setFontBold(false);
        vsp.setTextAlign(6);
        vsp.setCurrentX(0);
        vsp.setCurrentY(vsp.CurrentY() + 420);
        vsp.setFontSize(9);
        const QString now = os::clock().now().toString(QStringLiteral("HH:mm:ss"));
        vsp.Text(printTimeLine(row_.OrderUserID, now) + QStringLiteral("\r\n"));
    });
    if (s_.chkPrintKPremark == kY && !job_.KPortOrderNote.isEmpty()) {
        doc.draw([&] {
            vsp.setFontSize(10);
            vsp.setCurrentY(vsp.CurrentY() + 30);
            vsp.Paragraph(QStringLiteral("   [") + job_.KPortOrderNote + u']');
        });
    }
}

// Puts together the item text for rows that are not listed_, without the remark. An item Fish with
// the caption 時價, Price 88, Amt 0 and DelMark f gives Fish-時價(88)[招待]; the price shows for that
// caption only.
QString RedStrip::itemCell() const {
    QString t = itemName_;
    if (!caption_.isEmpty()) t += u'-' + caption_;
    if (caption_ == QStringLiteral("時價")) t += u'(' + num(row_.Price) + u')';
    if (row_.Amt == 0 && row_.DelMark.toUpper() == QStringLiteral("F")) t += QStringLiteral("[招待]");
    return t;
}

void RedStrip::itemTable(StripDocument& doc, db::Recordset& rs) {
    printdoc::PrintControl& vsp = doc.vsp();
    doc.draw([&] { vsp.setCurrentY(vsp.CurrentY() + 20); });
    doc.draw([&] {
        vsp.setFontBold(true);
        vsp.setFontSize(18);
        vsp.setTextAlign(6);
        vsp.setTableBorder(3);
        setIntegerSetting(vsp, 30);
        vsp.setLineSpacing(110);
    });
    const QString remark = row_.Remark.isEmpty() ? QString() : QStringLiteral(" <") + row_.Remark + u'>';
    const QString item = itemCell();
    QStringList cells;
    // The first match wins, so a listed add-on keeps its own form whatever its quantity. A return
    // keeps both its remark and its minus sign, -2 printing as -2. A unit strip shows 1 even when
    // the row's Qty is 3, since it stands for one unit.
    if (listed_) cells = {listedName(row_), listedQty(row_)};
    else if (row_.Qty < 0) cells = {QStringLiteral("[退]") + item + u' ' + remark + u' ' + num(row_.Qty), QStringLiteral("[退]")};
    else if (row_.Qty == 0) cells = {QStringLiteral("[快]") + item + remark, QStringLiteral("快上")};
    else if (c_.pvSplitCount > 0) cells = {item + remark, QStringLiteral("1")};
    else cells = {item + remark, num(row_.Qty)};
    doc.draw([&] { vsp.AddTableRows(QStringLiteral("<2800|^850;"), {}, {cells}); });
    // Returns, rush calls and unit strips leave their add-ons to strips of
    // their own.
    if (row_.Qty > 0 && c_.pvSplitCount == 0) addOns(doc, rs);
}

void RedStrip::addOns(StripDocument& doc, db::Recordset& rs) {
    if (isAddOnType(row_.ItemType)) return;
    FoldForm form;
    form.absQty = true;
    // The driving marks the folded rows once the strip has reached the
    // printer.
    const FoldResult folded = foldAddOns(rs, form, {}, kProc);
    // Handed over before the test for empty text, so rows that were folded without giving any text
    // are still reported. When this point isn't reached, the job keeps what clearFolded left at
    // the start of print().
    job_.foldedRows = folded.folded;
    job_.foldedRNos = folded.rnos;
    if (folded.text.isEmpty()) return;
    // The empty cell of 150 indents the text; with 3500 beside it the row is 3650 wide, the same
    // as the 2800 and 850 of the item row.
    doc.draw([&] { doc.vsp().AddTableRows(QStringLiteral("150|3500;"), {}, {{QString(), folded.text}}); });
}

void RedStrip::footer(StripDocument& doc) {
    printdoc::PrintControl& vsp = doc.vsp();
    doc.draw([&] {
        vsp.setFontBold(false);
        // Only the colour changes here; the font name chosen in head() is not touched.
        vsp.setTextColor(0);
        vsp.setFontSize(10);
        vsp.setCurrentY(vsp.CurrentY() + 50);
        vsp.Paragraph(QStringLiteral("  <") + gOPDate + QStringLiteral(">  [客數: ") + c_.pvCustTotal + u']');
    });
    if (s_.KPAddTblName != kY) return;
    doc.draw([&] {
        vsp.setFontSize(16);
        vsp.setFontBold(true);
        vsp.Paragraph(QString());
        vsp.setCurrentY(vsp.CurrentY() + 300);
        vsp.Paragraph(heading_);
    });
}

bool TicketRenderer::PrintKPortRed(db::Recordset& pRST, const QString& pvPrintSNo, int pvSplitCount,
                                   const QString& pvCustTotal, const QString& pvKPName) {
    // Load() runs before the RedStrip is built, as its constructor takes settings and job from the
    // renderer.
    Load();
    return RedStrip(*this, {pvPrintSNo, pvSplitCount, pvCustTotal, pvKPName}).print(pRST);
}

}  // namespace kp::render
