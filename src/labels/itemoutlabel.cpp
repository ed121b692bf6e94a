/*
 * Prints one item row as a document of its own: the row is read and checked first, then the
 * margins are set and the document is begun, filled and ended. The flag `begun` follows whether
 * this call has a document open, which decides what the error path may abandon.
 */
#include "labels/itemoutlabel.h"

#include "foundation/textlog.h"
#include "labels/labelcall.h"
#include "labels/labeltexts.h"
#include "render/strips/striprow.h"

#include <array>

namespace kp::labels {
namespace {

// The columns the label reads; every one must be there.
constexpr std::array kColumns = {"RNo",      "OrderPID", "TblName", "OrderTime", "ListNo", "ItemName",
                                 "ItemType", "Qty",      "PriceCap", "Remark",   "Amt",    "TypeNo",
                                 "DelMark",  "Price",    "TblSeq",   "OrderUserID"};

render::StripRow readItem(const db::Recordset& rs) {
    // The values are discarded; the loop only makes a missing column raise here, before anything
    // is printed.
    for (const char* name : kColumns) rs.field(QLatin1String(name));  // raises on a missing column or no row
    return render::readStripRow(rs);
}

QString itemLine(const render::StripRow& row) {
    QString line = row.ItemName;
    if (!row.PriceCap.isEmpty()) {
        line += u'-' + row.PriceCap;
        // Only the caption "時價" brings the price along: item "魚" at 300 gives "魚-時價(300)", and a
        // quantity of 2 adds " x2" at the end.
        if (row.PriceCap == QStringLiteral("時價")) line += u'(' + labelNumber(row.Price) + u')';
    }
    // Both conditions are needed: a row marked "F" or "f" that still has an amount gets no "[招待]".
    if (row.DelMark.toUpper() == QStringLiteral("F") && row.Amt == 0) line += QStringLiteral("[招待]");
    if (row.Qty > 1) line += QStringLiteral(" x") + labelNumber(row.Qty);
    return line;
}

}  // namespace

bool printItemOutLabel(printdoc::PrintControl& vsp, const LabelSettings& settings, const db::Recordset& pRST) {
    bool begun = false;
    try {
        const render::StripRow row = readItem(pRST);
        vsp.setMarginBottom(0);
        vsp.setMarginTop(0);
        vsp.setMarginLeft(0);
        vsp.setMarginRight(0);
        vsp.StartDoc();
        // Set only after StartDoc has returned, so a failing StartDoc does not lead to KillDoc on
        // a document this call never opened.
        begun = true;
        vsp.setTextAlign(6);
        vsp.setFontBold(false);
        vsp.setFontSize(10);
        vsp.Text(labelClock(QStringLiteral("yyyy/MM/dd HH:mm")) + kLineEnd);
        vsp.setFontSize(12);
        vsp.Text(u'[' + row.TblName + QStringLiteral("] ") + kLineEnd);
        vsp.setCurrentY(vsp.CurrentY() + 30);
        const QString remark = row.Remark.isEmpty() ? QString() : u'[' + row.Remark + u']';
        // The configured size applies to the item line alone; the remark goes back to 10.
        vsp.setFontSize(settings.KPLabelFontSize);
        vsp.Paragraph(itemLine(row));
        vsp.setFontSize(10);
        vsp.Paragraph(remark);
        begun = false;  // EndDoc closes the document whatever it reports
        vsp.EndDoc();
        return true;
    } catch (...) {
        WriteErrLog(QStringLiteral("KDSItemOut_P35"));
        if (begun) vsp.KillDoc();
        return false;
    }
}

}  // namespace kp::labels
