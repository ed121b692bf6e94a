#include "labels/labelp35.h"

#include "labels/addonlisting.h"
#include "labels/labeltexts.h"
#include "render/printstep.h"
#include "render/strips/striprow.h"

namespace kp::labels {
namespace {

const QString kProc = QStringLiteral("PrintItem_P35");

QString header(const LabelCall& call) {
    const QString time = labelClock(QStringLiteral("HH:mm"));
    const QString label = call.pvKPName + u'-' + call.pvPrintSNo;
    if (call.pvSplitCount > 0) return label + u'-' + QString::number(call.pvSplitCount) + u' ' + time;
    return label + QStringLiteral(" [") + time + u']';
}

// Short names stand on a line of their own, the rest on the next.
void drawItem(printdoc::PrintControl& vsp, const ItemTexts& t, ItemKind kind) {
    switch (kind) {
        case ItemKind::Return: vsp.Paragraph(t.returnLine()); return;
        case ItemKind::Rush: vsp.Paragraph(t.rushLine()); return;
        case ItemKind::Unit:
            if (charCount(t.name) > 7) {
                vsp.Paragraph(t.unitLine());
                return;
            }
            vsp.Paragraph(t.name);
            vsp.Paragraph(t.remark + u' ' + t.unitPrice);
            return;
        case ItemKind::Single:
            if (charCount(t.name) > 6) {
                vsp.Paragraph(t.singleLine());
                return;
            }
            vsp.Paragraph(t.name + u'x' + labelNumber(t.qty));
            if (charCount(t.remark + t.amount) > 1) vsp.Paragraph(t.remark + u' ' + t.amount);
            return;
    }
}

}  // namespace

bool drawLabelP35(printdoc::PrintControl& vsp, const L90Settings& settings, const db::Recordset& pRST,
                  const LabelCall& call, std::vector<qint64>* listed) {
    return render::printStep(kProc, [&] {
        vsp.setTextAlign(6);
        vsp.setFontBold(false);
        const render::StripRow row = render::readStripRow(pRST);
        vsp.setFontSize(8);
        vsp.Text(header(call) + kLineEnd);
        vsp.setCurrentY(vsp.CurrentY() + 20);
        vsp.setFontSize(settings.KPLabelFontSize);
        vsp.Text(QStringLiteral("桌: ") + row.OrderPID + kLineEnd);
        labelRule(vsp, 1600, 30);

        vsp.setFontSize(settings.KPLabelFontSize);
        const ItemKind kind = itemKind(row.Qty, call.pvSplitCount);
        drawItem(vsp, itemTexts(row, settings.KPLabelNoPrice != QStringLiteral("Y")), kind);
        if (!listsAddOns(kind)) return;
        std::vector<qint64> rows = drawAddOnListing(vsp, pRST, kProc, listingUnits(kind, row.Qty));
        if (listed) *listed = std::move(rows);
    });
}

}  // namespace kp::labels
