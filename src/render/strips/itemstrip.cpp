#include "render/strips/itemstrip.h"

#include "foundation/dbconnect.h"
#include "foundation/globals.h"
#include "foundation/textlog.h"
#include "platform/core/error.h"
#include "platform/os/clock.h"
#include "platform/printdoc/fontface.h"
#include "render/frmtmslip.h"
#include "render/printconventions.h"
#include "render/strips/addonfolding.h"
#include "render/strips/stripdocument.h"
#include "render/strips/stripmenu.h"
#include "render/ticket/orderround.h"

namespace kp::render {
namespace {

const QString kY = QStringLiteral("Y");
const QString kArial = QStringLiteral("Arial");

}  // namespace

ItemStrip::ItemStrip(frmTMSlip& window, StripKind kind, StripCall call)
    : w_(window),
      s_(window.settings()),
      job_(window.job()),
      kind_(kind),
      c_(std::move(call)),
      proc_(kind == StripKind::Standard ? QStringLiteral("PrintKPortShortSize") : QStringLiteral("PrintKPortItem_A1PS")) {}

bool ItemStrip::print(db::Recordset& rs) {
    job_.addOnsListed = 0;
    readRow(rs);
    // The QV strip takes its items here once it exists; until then they
    // print as standard strips.
    caption_ = stripCaption(row_.ItemName, row_.PriceCap);
    itemName_ = row_.ItemName;
    lookUpMenu();

    StripDocument doc(w_.vsp(), proc_);
    doc.start(StripDocument::docName(w_.vsp().Device(), c_.pvKPName, row_.OrderPID, c_.pvPrintSNo));
    head(doc);
    headerLine(doc);
    redForReturns(doc);
    timeLine(doc);
    orderNote(doc);
    blackItemRows(doc);
    itemTable(doc);
    addOns(doc, rs);
    footer(doc);
    return doc.finish(job_.KPortBellDone, s_.LogMode);
}

void ItemStrip::readRow(const db::Recordset& rs) {
    QStringList missing;
    if (!printStep(proc_, [&] { row_ = readStripRow(rs, &missing); })) return;
    if (!missing.isEmpty())
        WriteErrLog(proc_, ErrorValue{err::InvalidCall, QStringLiteral("The item rows have no column %1; read as empty")
                                                            .arg(missing.join(QStringLiteral(", ")))});
}

void ItemStrip::lookUpMenu() {
    if (s_.KPPrintMenuRemark != kY && KPPrintItemCode != kY) return;
    printStep(proc_, [&] {
        DbMenuLookup menu(requireCN(), proc_);
        const StripMenuText m = lookUpStripMenu(menu, row_, s_.KPPrintMenuRemark, KPPrintItemCode);
        menuRemark_ = m.menuRemark;
        if (m.itemCode) itemName_ = *m.itemCode;
    });
}

void ItemStrip::head(StripDocument& doc) {
    printdoc::PrintControl& vsp = doc.vsp();
    if (s_.chkPrintKPItemRED == kY) {
        // The whole strip red: no top margin on this path.
        if (kind_ == StripKind::Standard) red_ = true;
        doc.draw([&] {
            vsp.setTextAlign(0);
            redMarker(vsp, 7);
            vsp.setFontName(kArial);
            vsp.setFontSize(16);
            vsp.setCurrentX(0);
        });
        return;
    }
    doc.draw([&] {
        vsp.setFontName(kArial);
        vsp.setTextAlign(0);
        vsp.setFontBold(false);
        vsp.setFontSize(16);
        vsp.setCurrentX(0);
        vsp.setCurrentY(static_cast<int>(s_.lblSlipTopMargin));
    });
}

void ItemStrip::headerLine(StripDocument& doc) {
    printdoc::PrintControl& vsp = doc.vsp();
    const bool standard = kind_ == StripKind::Standard;
    const bool zento = standard && CustApp == QStringLiteral("ZENTO");
    const HeaderKeyRules rules{HideTimeMark, s_.chkNoSeqNo, standard ? s_.KPItemNoSeqIN : QString(), zento};
    const QString key = headerKey(row_, rules);
    // This customer's strips never carry the table label, from this strip on.
    if (zento) w_.setKPortTableLabel(QString());
    const QString line = render::headerLine(c_.pvKPName, c_.pvPrintSNo, c_.pvSplitCount, w_.KPortTableLabel(), key,
                                            standard ? QStringLiteral(" ") : QStringLiteral("-"));
    doc.draw([&] { vsp.Text(line); });
    doc.draw([&] {
        vsp.setFontBold(false);
        vsp.setTextAlign(6);
        vsp.setCurrentX(0);
        vsp.setCurrentY(vsp.CurrentY() + 420);
    });
}

void ItemStrip::redForReturns(StripDocument& doc) {
    if (row_.Qty > 0) return;
    printdoc::PrintControl& vsp = doc.vsp();
    if (kind_ == StripKind::Standard) {
        if (red_) return;
        red_ = true;
        doc.draw([&] {
            colorSwitch(vsp, redSwitch(8, 200));
            vsp.setFontName(kArial);
        });
        return;
    }
    // The listing strip only turns the ink and the font red; its lines keep
    // the red device font up to the footer.
    if (s_.chkPrintKPItemRED == kY) return;
    doc.draw([&] {
        vsp.setTextColor(255);
        vsp.setFontName(printdoc::kFont8cpiRed);
    });
}

void ItemStrip::timeLine(StripDocument& doc) {
    printdoc::PrintControl& vsp = doc.vsp();
    if (CustApp == QStringLiteral("ZENTO")) {
        doc.draw([&] {
            vsp.setFontSize(12);
            vsp.Paragraph(QStringLiteral("點餐時間: ") + row_.OrderTime);
        });
        if (row_.RefKPType == QStringLiteral("K3")) return;
        const std::optional<QString> serve = servingTime(row_.OrderTime);
        if (!serve) {
            WriteErrLog(proc_, ErrorValue{err::TypeMismatch,
                                          QStringLiteral("Order time \"%1\" is not a time").arg(row_.OrderTime)});
            return;
        }
        doc.draw([&] { vsp.Paragraph(QStringLiteral("出餐時間: ") + *serve); });
        return;
    }
    if (s_.chkKPortItemTime == kY) {
        doc.draw([&] {
            vsp.setFontSize(14);
            vsp.Text(orderTimeLine(row_.OrderTime, c_.pvCustTotal) + QStringLiteral("\r\n"));
        });
        return;
    }
    doc.draw([&] {
        vsp.setFontSize(9);
        const QString now = os::clock().now().toString(QStringLiteral("HH:mm:ss"));
        vsp.Text(printTimeLine(row_.OrderUserID, now) + QStringLiteral("\r\n"));
    });
}

void ItemStrip::orderNote(StripDocument& doc) {
    if (s_.chkPrintKPremark != kY || job_.KPortOrderNote.isEmpty()) return;
    printdoc::PrintControl& vsp = doc.vsp();
    doc.draw([&] {
        vsp.setFontSize(10);
        vsp.setCurrentY(vsp.CurrentY() + 30);
        vsp.Paragraph(QStringLiteral("   [") + job_.KPortOrderNote + u']');
    });
}

void ItemStrip::blackItemRows(StripDocument& doc) {
    // Under the listing strip's red head an order prints black; returns and
    // rush calls stay red.
    if (kind_ != StripKind::AddOnListing || s_.chkPrintKPItemRED != kY || row_.Qty <= 0) return;
    printdoc::PrintControl& vsp = doc.vsp();
    doc.draw([&] {
        colorSwitch(vsp, blackSwitch(8, 200));
        vsp.setFontName(kArial);
    });
}

void ItemStrip::itemTable(StripDocument& doc) {
    printdoc::PrintControl& vsp = doc.vsp();
    doc.draw([&] { vsp.setCurrentY(vsp.CurrentY() + 20); });
    doc.draw([&] {
        vsp.setFontBold(true);
        vsp.setFontSize(s_.KPItemFontSize);
        vsp.setTextAlign(6);
        vsp.setTableBorder(3);
        setIntegerSetting(vsp, 30);
        vsp.setLineSpacing(110);
    });
    const ItemText t = itemText(row_, itemName_, caption_, menuRemark_, {s_.KPPriceCapTail, KPPrintPrice});
    const TableRowOp op = itemRow(row_, t, c_.pvSplitCount, s_.KPAlertQty);
    doc.draw([&] { vsp.AddTableRows(op.format, {}, {op.cells}); });
}

QString ItemStrip::addOnMark() const {
    // Add-on rows carry their item's number ("0000"), never the printed
    // short form; a reprint keeps the stored marks.
    if (c_.pvPrintSNo.startsWith(u'補')) return {};
    return job_.stripMark;
}

void ItemStrip::addOns(StripDocument& doc, db::Recordset& rs) {
    if (isAddOnType(row_.ItemType) || row_.Qty == 0) return;
    FoldForm form{s_.KPSlipA1Line == kY, std::nullopt};
    if (kind_ == StripKind::AddOnListing) form.itemQty = row_.Qty;
    db::Connection* cn = nullptr;
    printStep(proc_, [&] { cn = &requireCN(); });
    const FoldResult folded = foldAddOns(rs, form, {cn, addOnMark()}, proc_);
    if (kind_ == StripKind::AddOnListing && row_.RNo && folded.lastRNo) {
        moveBackToItem(rs, *row_.RNo, *folded.lastRNo, proc_);
        // Only rows that follow the item it stands on again are the
        // driving's to step over.
        printStep(proc_, [&] {
            if (readRNo(rs) == row_.RNo) job_.addOnsListed = folded.folded;
        });
    }
    if (folded.text.isEmpty()) return;
    doc.draw([&] { doc.vsp().AddTableRows(QStringLiteral("150|3500;"), {}, {{QString(), folded.text}}); });
}

void ItemStrip::footer(StripDocument& doc) {
    printdoc::PrintControl& vsp = doc.vsp();
    doc.draw([&] {
        vsp.setFontName(kArial);
        vsp.setFontBold(false);
    });
    doc.draw([&] {
        if (vsp.CurrentY() <= s_.KPSlipMinLen) vsp.setCurrentY(static_cast<int>(s_.KPSlipMinLen));
    });
    doc.draw([&] {
        vsp.setFontSize(10);
        vsp.Text(footerText(gOPDate, s_.chkKPortItemTime, row_.OrderUserID, c_.pvCustTotal));
    });
    if (red_) {
        doc.draw([&] {
            colorSwitch(vsp, blackSwitch(8, 200));
            vsp.setFontName(kArial);
        });
    }
    if (s_.KPAddTblName != kY) return;
    doc.draw([&] {
        vsp.setFontSize(s_.KPItemFontSize + 2);
        vsp.setFontBold(true);
        vsp.Paragraph(QString());
        vsp.setCurrentY(vsp.CurrentY() + 300);
        vsp.Paragraph(QStringLiteral("   桌: ") + row_.TblName);
    });
}

}  // namespace kp::render
