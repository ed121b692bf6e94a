/*
 * Prints one recordset row as a strip of its own, in a long form or a plainer older one. An entry
 * point builds a LongStrip for a single call; print() reads the row into members and then draws
 * head, item table, add-on lines and footer in paper order, because the vertical moves start from
 * where the block before left off. kind_ decides wherever the two forms part. Only the long form
 * moves the recordset, and only as far as the last add-on it has listed.
 */
#include "render/strips/longstrip.h"

#include "foundation/globals.h"
#include "foundation/textlog.h"
#include "platform/os/clock.h"
#include "platform/printdoc/fontface.h"
#include "platform/text/numbers.h"
#include "render/ticketrenderer.h"
#include "render/printconventions.h"
#include "render/strips/aloneaddon.h"
#include "render/strips/striprow.h"
#include "render/strips/stripdocument.h"
#include "render/strips/striptexts.h"

namespace kp::render {
namespace {

const QString kY = QStringLiteral("Y");
const QString kArial = QStringLiteral("Arial");
const QString kCRLF = QStringLiteral("\r\n");

QString num(double v) { return text::shortestDecimal(v); }


}  // namespace

// The strip keeps references to the renderer and its settings, so it must not outlive the
// renderer. proc_ names the routine for printStep and the document, one name for each kind.
LongStrip::LongStrip(TicketRenderer& renderer, LongStripKind kind, StripCall call)
    : w_(renderer),
      s_(renderer.settings()),
      kind_(kind),
      c_(std::move(call)),
      proc_(kind == LongStripKind::Long ? QStringLiteral("PrintKPortItem") : QStringLiteral("PrintSortItem")) {}

bool LongStrip::print(db::Recordset& rs) {
    TicketJob& job = w_.job();
    // setHeadAddOns only adds to foldedRows, so the count of an earlier strip has to go before
    // this one starts.
    job.clearFolded();
    readRow(rs);
    caption_ = stripCaption(row_.ItemName, row_.PriceCap);

    StripDocument doc(w_.vsp(), proc_);
    doc.start(QStringLiteral(".出菜條號: ") + c_.pvPrintSNo, 50);
    head(doc);
    itemTable(doc);
    if (kind_ == LongStripKind::Long) setHeadAddOns(doc, rs);
    footer(doc);
    // The older form passes N as its log mode whatever s_.LogMode holds.
    return doc.finish(job.KPortBellDone, kind_ == LongStripKind::Long ? s_.LogMode : QStringLiteral("N"));
}

void LongStrip::readRow(const db::Recordset& rs) {
    printStep(proc_, [&] { row_ = readStripRow(rs); });
    // listed_ becomes true only once printsAsListed has completed; until then the row counts as an
    // ordinary one.
    listed_ = false;
    printStep(proc_, [&] { listed_ = printsAsListed(row_, rs); });
}

void LongStrip::head(StripDocument& doc) {
    printdoc::PrintControl& vsp = doc.vsp();
    // The font is set here: left to itself the strip would print in the
    // font the previous document ended with (a ticket footer's Ming face).
    doc.draw([&] {
        vsp.setFontName(kArial);
        vsp.setTextAlign(0);
        vsp.setFontBold(true);
        vsp.setFontSize(16);
        vsp.setCurrentX(300);
    });
    // The older form heads the strip with the table name whatever HideTimeMark says; the long form
    // does so for Y or P and otherwise shows OrderPID. The last line of the footer goes by kind
    // alone and the other way round: TblName for the long form, OrderPID for the older one.
    const bool byTable =
        kind_ == LongStripKind::OlderSimple || HideTimeMark == kY || HideTimeMark == QStringLiteral("P");
    const QString table = byTable ? row_.TblName : row_.OrderPID;
    doc.draw([&] { vsp.Text(c_.pvPrintSNo + QStringLiteral("  桌號: ") + table + kCRLF); });
    doc.draw([&] {
        vsp.setFontBold(false);
        vsp.setFontSize(10);
        vsp.setTextAlign(6);
        const QString now = os::clock().now().toString(QStringLiteral("HH:mm:ss"));
        vsp.Text(QStringLiteral(" 點單時間:") + row_.OrderTime.left(5) + QStringLiteral("    印單時間:") + now + kCRLF);
        vsp.setCurrentY(vsp.CurrentY() + 50);
    });
    // No later step here sets the colour back, so the strip keeps 255 down to its footer, while
    // itemTable puts the font name back to Arial. A listed add-on is left out even at quantity 0
    // or below.
    if (row_.Qty <= 0 && !listed_) {
        doc.draw([&] {
            vsp.setTextColor(255);
            vsp.setFontName(printdoc::kFont8cpiRed);
        });
    }
    doc.draw([&] {
        vsp.Text(QStringLiteral(" 服務員: ") + c_.pvKPName + kCRLF);
        vsp.setCurrentY(vsp.CurrentY() + 50);
        vsp.setFontBold(true);
        vsp.setFontSize(14);
        vsp.Text(QStringLiteral("  第") + QString::number(c_.pvSplitCount) + QStringLiteral("項") + kCRLF);
    });
}

// Builds the item row as name|quantity for itemTable to split. The order of the tests matters:
// listed_ comes first, so an add-on printing alone never takes the rush or return form. With
// KPAlertQty Y and no caption, price or remark, an item Tea of quantity 2 gives Tea(*)|2; quantity
// -2 gives [退]Tea 2份|[退], with the sign dropped. The return form carries no remark.
QString LongStrip::rowText() const {
    QString name = row_.ItemName;
    if (!caption_.isEmpty()) name += u'-' + caption_;
    if (caption_ == QStringLiteral("時價") || KPPrintPrice == kY) name += u'(' + num(row_.Price) + u')';
    const QString remark = row_.Remark.isEmpty() ? QString() : QStringLiteral(" <") + row_.Remark + u'>';
    if (listed_) return listedName(row_) + u'|' + listedQty(row_);
    if (row_.Qty == 0 && row_.Amt == 0) return QStringLiteral("[快]") + name + remark + QStringLiteral("|快上");
    if (row_.Qty < 0) return QStringLiteral("[退]") + name + u' ' + num(-row_.Qty) + QStringLiteral("份|[退]");
    if (row_.Qty > 1 && s_.KPAlertQty == kY) return name + remark + QStringLiteral("(*)|") + num(row_.Qty);
    return name + remark + u'|' + num(row_.Qty);
}

void LongStrip::itemTable(StripDocument& doc) {
    printdoc::PrintControl& vsp = doc.vsp();
    const double size = kind_ == LongStripKind::Long ? s_.KPItemFontSize : 18;
    doc.draw([&] {
        vsp.setFontName(kArial);
        vsp.setFontBold(true);
        vsp.setFontSize(size);
        vsp.setTextAlign(6);
        vsp.setTableBorder(3);
        setIntegerSetting(vsp, 50);
        vsp.setLineSpacing(110);
    });
    // The quantity cell never holds a "|": split at the last one, so a "|"
    // in a name or remark prints as itself.
    const QString text = rowText();
    // Each return in rowText writes a bar, so the index is never -1. A|B|2 gives the cells A|B and
    // 2.
    const qsizetype bar = text.lastIndexOf(u'|');
    const QStringList cells{text.left(bar), text.mid(bar + 1)};
    doc.draw([&] { vsp.AddTableRows(QStringLiteral("<2800|^850;"), {}, {cells}); });
}

// Reads on from the set head and prints one line for each add-on row that directly follows, up to
// the first row of another type or the end of the records.
void LongStrip::setHeadAddOns(StripDocument& doc, db::Recordset& rs) {
    if (!isSetHead(row_.ItemType)) return;
    printStep(proc_, [&] {
        const int n = rs.recordCount();
        rs.moveNext();
        for (int i = 0; i < n && !rs.eof(); ++i) {
            const StripRow a = readStripRow(rs);
            if (!isAddOnType(a.ItemType)) break;
            doc.draw([&] { doc.vsp().Text(QStringLiteral("    -(") + a.ItemName + u')' + kCRLF); });
            // Listed under the set head, they get no strips of their own;
            // they keep no mark.
            ++w_.job().foldedRows;
            rs.moveNext();
        }
        // The loop ends one row past the last add-on. With the head on row 1, add-ons on 2 and 3
        // and an item on 4, it stops on 4 and steps back to 3; past the end, moveLast does the
        // same. One moveNext from there reaches the next row still to print.
        if (rs.eof()) rs.moveLast();
        else rs.movePrevious();
    });
}

void LongStrip::footer(StripDocument& doc) {
    printdoc::PrintControl& vsp = doc.vsp();
    doc.draw([&] {
        vsp.setCurrentY(vsp.CurrentY() + 50);
        vsp.setFontSize(12);
        // Gives short strips a minimum length: with KPSlipMinLen 3000, a position of 2400 moves
        // down to 3000, while 3500 stays as it is.
        if (vsp.CurrentY() <= s_.KPSlipMinLen) vsp.setCurrentY(static_cast<int>(s_.KPSlipMinLen));
        vsp.Text(QStringLiteral("  <") + gOPDate + QStringLiteral("> 共") + c_.pvCustTotal + QStringLiteral("項"));
    });
    if (s_.KPAddTblName != kY) return;
    const QString last = kind_ == LongStripKind::Long ? row_.TblName : row_.OrderPID;
    doc.draw([&] {
        vsp.setFontSize(14);
        vsp.setFontBold(true);
        vsp.Paragraph(QString());
        vsp.Paragraph(last);
    });
}

bool TicketRenderer::PrintKPortItem(db::Recordset& pRST, const QString& pvPrintSNo, int pvSplitCount,
                                    const QString& pvCustTotal, const QString& pvKPName) {
    // Load() comes before the LongStrip is built, as its constructor takes the settings from the
    // renderer.
    Load();
    return LongStrip(*this, LongStripKind::Long, {pvPrintSNo, pvSplitCount, pvCustTotal, pvKPName}).print(pRST);
}

bool TicketRenderer::PrintSortItem(db::Recordset& pRST, const QString& pvPrintSNo, int pvSplitCount,
                                   const QString& pvCustTotal, const QString& pvKPName) {
    Load();
    return LongStrip(*this, LongStripKind::OlderSimple, {pvPrintSNo, pvSplitCount, pvCustTotal, pvKPName})
        .print(pRST);
}

}  // namespace kp::render
