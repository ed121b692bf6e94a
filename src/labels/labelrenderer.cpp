/*
 * Draws item labels on one print control that the labels share, with settings read on the first
 * call that needs them. The item label methods pack their arguments into a LabelCall and pass it
 * on with the control and the settings to a drawing function. Two of the drawing functions also
 * fill listed_ with add-on rows, which the label job reads back after the label. The item-out
 * label and the older job run under the busy_ flag instead, which the label job holds too, so
 * these jobs cannot run inside one another.
 */
#include "labels/labelrenderer.h"

#include "foundation/textlog.h"
#include "labels/itemoutlabel.h"
#include "labels/labelcall.h"
#include "labels/labelp35.h"
#include "labels/labelp40.h"
#include "labels/labelwinp35.h"
#include "labels/olderlabeljob.h"
#include "platform/core/error.h"
#include "render/jobhold.h"
#include "render/testslips.h"

#include <cmath>

namespace kp::labels {

// Labels are fixed-size pages: their feet are placed from the bottom edge.
LabelRenderer::LabelRenderer() { vsp_.setLabelPages(true); }

// The spooler is kept by address, for pulse among others, so it must live as long as the renderer
// uses it.
LabelRenderer::LabelRenderer(spool::Spooler& spooler, printdoc::PrinterProfiles profiles)
    : vsp_(spooler, std::move(profiles)), spooler_(&spooler) {
    vsp_.setLabelPages(true);
}

LabelRenderer::~LabelRenderer() = default;

void LabelRenderer::Load() {
    if (loaded_) return;
    // The flag is set before the read, so a Load that arrives during the read returns at once, and
    // a read that throws is not repeated by later calls.
    loaded_ = true;
    settings_ = loadLabelSettings(render::processSettingSources(), [this](double marginLeft) { applyPrintDefaults(marginLeft); });
}

void LabelRenderer::applyPrintDefaults(double marginLeft) {
    vsp_.setOrientation(0);
    vsp_.setTableBorder(10);
    // Rounds to the nearest whole unit, halves away from zero: 56.5 becomes 57, where a plain cast
    // would give 56.
    vsp_.setMarginLeft(static_cast<int>(std::lround(marginLeft)));
    vsp_.setFontName(QStringLiteral("細明體"));
    vsp_.setPreview(false);
    vsp_.setMarginRight(0);
    vsp_.setMarginTop(0);
    vsp_.setMarginBottom(0);
    // The labels' length rules assume that a long item line wraps on the
    // label instead of running off its edge with the price.
    vsp_.setWrapText(true);
}

bool LabelRenderer::IsPrinterInstalled(const QString& pvPrinter) {
    Load();
    try {
        return render::installedExactly(vsp_, pvPrinter);
    } catch (...) {
        ShowErrMsg(QStringLiteral("IsPrinterInstalled"));
        return false;
    }
}

bool LabelRenderer::PrintItem_WINP35(const db::Recordset& pRST, const QString& pvPrintSNo, int pvSplitCount,
                                     double pvCustTotal, const QString& pvKPName, int pvTotalQty, int pvPrintQty,
                                     const QString& pvKPortType, const std::optional<QString>& pvA1T1,
                                     std::optional<double> pvA1Amt) {
    Load();
    // This drawing function gets no list to fill; without the clear, listedAddOns would still give
    // the rows of an earlier label.
    listed_.clear();
    // The values are placed by position, and pvTotalQty and pvPrintQty are both int, so swapping
    // them would still compile.
    const LabelCall call{pvPrintSNo, pvSplitCount, pvCustTotal, pvKPName, pvTotalQty, pvPrintQty, pvKPortType};
    return drawLabelWinP35(vsp_, settings_, pRST, call, pvA1T1.value_or(QString()), pvA1Amt.value_or(0));
}

bool LabelRenderer::PrintItem_P35(const db::Recordset& pRST, const QString& pvPrintSNo, int pvSplitCount, double pvCustTotal,
                                  const QString& pvKPName, int pvTotalQty, int pvPrintQty, const QString& pvKPortType) {
    Load();
    const LabelCall call{pvPrintSNo, pvSplitCount, pvCustTotal, pvKPName, pvTotalQty, pvPrintQty, pvKPortType};
    // Emptied before drawing, so that after a label that fails early the list holds no rows of the
    // label before it.
    listed_.clear();
    return drawLabelP35(vsp_, settings_, pRST, call, &listed_);
}

bool LabelRenderer::PrintItem_P40(const db::Recordset& pRST, const QString& pvPrintSNo, int pvSplitCount, double pvCustTotal,
                                  const QString& pvKPName, int pvTotalQty, int pvPrintQty, const QString& pvKPortType) {
    Load();
    const LabelCall call{pvPrintSNo, pvSplitCount, pvCustTotal, pvKPName, pvTotalQty, pvPrintQty, pvKPortType};
    listed_.clear();
    return drawLabelP40(vsp_, settings_, pRST, call, &listed_);
}

template <typename Job>
bool LabelRenderer::exclusive(const QString& procName, const QString& subject, Job&& job) {
    // The hold is a local that lives until `job` has returned its result. Load comes after the
    // check, so a refused call changes neither the settings nor the print control under the
    // running job.
    const render::JobHold hold(busy_, procName, QStringLiteral("label"), subject);
    if (!hold.held()) return false;
    Load();
    return job();
}

bool LabelRenderer::KDSItemOut_P35(const db::Recordset& pRST) {
    return exclusive(QStringLiteral("KDSItemOut_P35"), QStringLiteral("an item-out label"),
                     [&] { return printItemOutLabel(vsp_, settings_, pRST); });
}

bool LabelRenderer::PrintP35(const QString& pvOrderPID, const QString& pvOrderTime, const QString& pvKPort,
                             const QString& pvPrinter) {
    // Both values go into one arg call, so a "%2" inside the order id is kept as text and not
    // replaced by the port.
    return exclusive(QStringLiteral("PrintP35"), QStringLiteral("order %1 port %2").arg(pvOrderPID, pvKPort),
                     [&] { return printOlderLabelJob(*this, pvOrderPID, pvOrderTime, pvKPort, pvPrinter); });
}

QString LabelRenderer::GetA1items(db::Recordset& pRST, const QString& pvPrintSNo) { return collectAddOns(pRST, pvPrintSNo); }

}  // namespace kp::labels
