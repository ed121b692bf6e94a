/*
 * Supplies the shared steps an item strip is put together from. prepare() fills row_, caption_,
 * itemName_, menuRemark_ and listed_, and later steps print from those members, so it has to run
 * first; a layout then starts a StripDocument, calls the steps in paper order and ends with
 * finish(). Drawing goes through doc.draw(), so one failed step leaves the following ones running.
 * Font, ink and position stay set on the control between steps, which makes their order matter.
 */
#include "render/strips/striplayout.h"

#include "foundation/dbconnect.h"
#include "foundation/globals.h"
#include "foundation/textlog.h"
#include "platform/core/error.h"
#include "platform/os/clock.h"
#include "platform/printdoc/fontface.h"
#include "render/ticketrenderer.h"
#include "render/printconventions.h"
#include "render/strips/aloneaddon.h"
#include "render/strips/stripdocument.h"
#include "render/strips/stripmenu.h"
#include "render/unitcap.h"
#include "render/ticket/orderround.h"

namespace kp::render {
namespace {

const QString kY = QStringLiteral("Y");
const QString kArial = QStringLiteral("Arial");

}  // namespace

StripLayout::StripLayout(TicketRenderer& renderer, StripCall call, QString procName)
    : w_(renderer), s_(renderer.settings()), job_(renderer.job()), c_(std::move(call)), proc_(std::move(procName)) {}

// The folded rows are cleared first because a strip that lists no add-ons does not reach
// foldAddOns(), and job_ would still name the rows of the strip before it.
void StripLayout::prepare(const db::Recordset& rs, bool withMenuRemark) {
    job_.clearFolded();
    readItem(rs);
    lookUpMenu(withMenuRemark);
}

void StripLayout::readItem(const db::Recordset& rs) {
    QStringList missing;
    // Missing columns are logged only when the read itself succeeded; printStep() already records
    // a failed one.
    if (printStep(proc_, [&] { row_ = readStripRow(rs, &missing); }) && !missing.isEmpty())
        WriteErrLog(proc_, ErrorValue{err::InvalidCall, QStringLiteral("The item rows have no column %1; read as empty")
                                                            .arg(missing.join(QStringLiteral(", ")))});
    caption_ = stripCaption(row_.ItemName, row_.PriceCap);
    itemName_ = row_.ItemName;
    // Set to false first, so a failure inside printsAsListed() leaves the row treated as an
    // ordinary item.
    listed_ = false;
    printStep(proc_, [&] { listed_ = printsAsListed(row_, rs); });
}

// Needs readItem() before it: row_ is the search key, and itemName_ keeps the row's name unless
// the menu gives a code. With neither remark nor code wanted it returns before asking for a
// database connection.
void StripLayout::lookUpMenu(bool withMenuRemark) {
    const QString menuRemark = withMenuRemark ? s_.KPPrintMenuRemark : QString();
    if (menuRemark != kY && KPPrintItemCode != kY) return;
    printStep(proc_, [&] {
        DbMenuLookup menu(requireCN(), proc_);
        const StripMenuText m = lookUpStripMenu(menu, row_, menuRemark, KPPrintItemCode);
        menuRemark_ = m.menuRemark;
        if (m.itemCode) itemName_ = *m.itemCode;
    });
}

void StripLayout::start(StripDocument& doc) {
    doc.start(StripDocument::docName(w_.vsp().Device(), c_.pvKPName, row_.OrderPID, c_.pvPrintSNo));
}

void StripLayout::plainHead(StripDocument& doc, double size, bool topMargin) {
    printdoc::PrintControl& vsp = doc.vsp();
    doc.draw([&] {
        vsp.setFontName(kArial);
        vsp.setFontBold(false);
        vsp.setFontSize(size);
        vsp.setCurrentX(0);
        if (topMargin) vsp.setCurrentY(static_cast<int>(s_.lblSlipTopMargin));
    });
}

void StripLayout::redHead(StripDocument& doc) {
    printdoc::PrintControl& vsp = doc.vsp();
    doc.draw([&] {
        redMarker(vsp, 7);
        vsp.setFontName(kArial);
        vsp.setFontSize(16);
        vsp.setCurrentX(0);
    });
}

void StripLayout::head(StripDocument& doc) {
    doc.draw([&] { doc.vsp().setTextAlign(0); });
    // The red head takes no top margin.
    if (s_.chkPrintKPItemRED == kY) redHead(doc);
    else plainHead(doc, 16, true);
}

void StripLayout::dashHeaderLine(StripDocument& doc) {
    // The empty third rule switches off the KPItemNoSeqIN branch of headerKey(), so this header
    // ignores that setting.
    const QString key = headerKey(row_, {HideTimeMark, s_.chkNoSeqNo, QString(), false});
    const QString line =
        headerLine(c_.pvKPName, c_.pvPrintSNo, c_.pvSplitCount, w_.KPortTableLabel(), key, QStringLiteral("-"));
    doc.draw([&] { doc.vsp().Text(line); });
    belowHeader(doc);
}

// Qty -1 (return) and Qty 0 (rush call) turn red here, Qty 2 does not. blackUnderRedHead() tests
// the opposite item condition under the opposite head setting, so a layout can call both and at
// most one of them acts.
void StripLayout::redForReturns(StripDocument& doc) {
    if (row_.Qty <= 0 && !listed_ && s_.chkPrintKPItemRED != kY) redInk(doc);
}

void StripLayout::blackUnderRedHead(StripDocument& doc) {
    if ((row_.Qty > 0 || listed_) && s_.chkPrintKPItemRED == kY) switchBlack(doc);
}

void StripLayout::belowHeader(StripDocument& doc) {
    printdoc::PrintControl& vsp = doc.vsp();
    doc.draw([&] {
        vsp.setFontBold(false);
        vsp.setTextAlign(6);
        vsp.setCurrentX(0);
        vsp.setCurrentY(vsp.CurrentY() + 420);
    });
}

void StripLayout::redInk(StripDocument& doc) {
    printdoc::PrintControl& vsp = doc.vsp();
    doc.draw([&] {
        vsp.setTextColor(255);
        vsp.setFontName(printdoc::kFont8cpiRed);
    });
}

void StripLayout::switchRed(StripDocument& doc) {
    printdoc::PrintControl& vsp = doc.vsp();
    doc.draw([&] {
        colorSwitch(vsp, redSwitch(8, 200));
        vsp.setFontName(kArial);
    });
}

void StripLayout::switchBlack(StripDocument& doc) {
    printdoc::PrintControl& vsp = doc.vsp();
    doc.draw([&] {
        colorSwitch(vsp, blackSwitch(8, 200));
        vsp.setFontName(kArial);
    });
}

void StripLayout::timeLine(StripDocument& doc, double size, const QString& label) {
    if (s_.chkKPortItemTime != kY) {
        printTimeLine(doc, size, label);
        return;
    }
    printdoc::PrintControl& vsp = doc.vsp();
    doc.draw([&] {
        vsp.setFontSize(14);
        vsp.Text(orderTimeLine(row_.OrderTime, c_.pvCustTotal) + QStringLiteral("\r\n"));
    });
}

void StripLayout::printTimeLine(StripDocument& doc, double size, const QString& label) {
    printdoc::PrintControl& vsp = doc.vsp();
    doc.draw([&] {
        vsp.setFontSize(size);
        const QString now = os::clock().now().toString(QStringLiteral("HH:mm:ss"));
        // The qualifier is needed: inside the class the plain name finds the member function, not
        // the one that builds the text.
        vsp.Text(render::printTimeLine(row_.OrderUserID, now, label) + QStringLiteral("\r\n"));
    });
}

void StripLayout::orderNote(StripDocument& doc) {
    if (s_.chkPrintKPremark != kY || job_.KPortOrderNote.isEmpty()) return;
    printdoc::PrintControl& vsp = doc.vsp();
    doc.draw([&] {
        vsp.setFontSize(10);
        vsp.setCurrentY(vsp.CurrentY() + 30);
        vsp.Paragraph(QStringLiteral("   [") + job_.KPortOrderNote + u']');
    });
}

void StripLayout::itemTableSettings(StripDocument& doc) {
    printdoc::PrintControl& vsp = doc.vsp();
    doc.draw([&] {
        vsp.setFontBold(true);
        vsp.setFontSize(s_.KPItemFontSize);
        vsp.setTextAlign(6);
        vsp.setTableBorder(3);
        setIntegerSetting(vsp, 30);
        vsp.setLineSpacing(110);
    });
}

ItemText StripLayout::itemCell() const {
    return itemText(row_, itemName_, caption_, menuRemark_, {s_.KPPriceCapTail, KPPrintPrice});
}

// form is a copy, so setting listed here overrides the layout's value without touching the form it
// still holds.
TableRowOp StripLayout::itemRowOp(ItemRowForm form) const {
    form.listed = listed_;
    return itemRow(row_, itemCell(), c_.pvSplitCount, form);
}

// With a unit count of 3 and pvSplitCount 2, form.unit becomes {3, 2}. On a whole strip, or when
// unitCount() gives no count, form.unit stays as the layout set it. The folded rows go to job_ as
// well as to the caller.
FoldResult StripLayout::foldAddOns(db::Recordset& rs, FoldForm form) {
    // A unit's strip lists that unit's share of the add-ons.
    if (c_.pvSplitCount > 0)
        if (const std::optional<int> units = unitCount(row_.Qty)) form.unit = UnitShare{*units, c_.pvSplitCount};
    FoldResult folded = render::foldAddOns(rs, form, {}, proc_);
    job_.foldedRows = folded.folded;
    job_.foldedRNos = folded.rnos;
    return folded;
}

void StripLayout::footer(StripDocument& doc) {
    printdoc::PrintControl& vsp = doc.vsp();
    doc.draw([&] {
        vsp.setFontName(kArial);
        vsp.setFontBold(false);
    });
    // Moves down only: with KPSlipMinLen 3000 a strip that ends at 2400 continues at 3000, and one
    // that ends at 3500 stays there. It has to come before the footer text, which prints at the
    // position set here.
    doc.draw([&] {
        if (vsp.CurrentY() <= s_.KPSlipMinLen) vsp.setCurrentY(static_cast<int>(s_.KPSlipMinLen));
    });
    doc.draw([&] {
        vsp.setFontSize(10);
        vsp.Text(footerText(gOPDate, s_.chkKPortItemTime, row_.OrderUserID, c_.pvCustTotal));
    });
}

void StripLayout::tableNameLine(StripDocument& doc) {
    if (s_.KPAddTblName != kY) return;
    printdoc::PrintControl& vsp = doc.vsp();
    doc.draw([&] {
        vsp.setFontSize(s_.KPItemFontSize + 2);
        vsp.setFontBold(true);
        vsp.Paragraph(QString());
        vsp.setCurrentY(vsp.CurrentY() + 300);
        vsp.Paragraph(QStringLiteral("   桌: ") + row_.TblName);
    });
}

// KPortBellDone belongs to the job, not the strip, and is passed by reference, so a bell rung here
// is remembered for the job's next strip.
bool StripLayout::finish(StripDocument& doc) { return doc.finish(job_.KPortBellDone, s_.LogMode); }

}  // namespace kp::render
