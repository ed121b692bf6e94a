/*
 * Helpers for the label designs: they turn the caller's loosely typed arguments into texts and
 * numbers, refresh the shop remark, and place pages and text on the print control. Bad counts
 * raise a type mismatch, and reportDesignError() turns a failure into a box and False.
 */
#include "labels/labeldesign.h"

#include "foundation/params.h"
#include "foundation/texthelpers.h"
#include "foundation/textlog.h"
#include "labels/labeltexts.h"
#include "platform/core/error.h"
#include "platform/text/numbers.h"

namespace kp::labels {

QString nameLine(const DesignCall& c) {
    return c.pvPriceCap.isEmpty() ? c.pvItemName : c.pvItemName + u'-' + c.pvPriceCap;
}

int copyCount(const QVariant& pvCount) { return toInt16(pvCount); }

double printedCount(const QVariant& pvPrintCount, bool emptyIsZero) {
    if (!pvPrintCount.isValid()) return 0;
    if (pvPrintCount.typeId() == QMetaType::QString) {
        const QString s = pvPrintCount.toString();
        // Without `emptyIsZero` an empty string goes on to the numeric check like any other text.
        if (s.isEmpty() && emptyIsZero) return 0;
        if (!text::isNumeric(s)) throw Error(err::TypeMismatch, QStringLiteral("Type mismatch: labels drawn \"%1\"").arg(s));
        return text::toNumber(s);
    }
    bool ok = false;
    const double v = pvPrintCount.toDouble(&ok);
    // Only an invalid variant counts as 0 above; a typed null raises.
    if (!ok || pvPrintCount.isNull()) throw Error(err::TypeMismatch, QStringLiteral("Type mismatch: labels drawn"));
    return v;
}

QString runningText(double n, const QVariant& pvTotalCount) { return labelNumber(n) + u'/' + variantText(pvTotalCount); }

void reloadSlipRemark(LabelSettings& settings) {
    QString value = settings.SlipRemark1;
    // When the parameter can't be read the remark becomes empty; the earlier one is not kept.
    settings.SlipRemark1 = getParamValue(QStringLiteral("SlipRemark1"), value) ? value.trimmed() : QString();
}

void labelPage(printdoc::PrintControl& vsp, double n) {
    // For `n` up to 1 the label uses the page that is already open, so no blank page comes first.
    if (n > 1) vsp.NewPage();
}

void textAt(printdoc::PrintControl& vsp, int x, int y, double size, const QString& s) {
    vsp.setCurrentX(x);
    vsp.setCurrentY(y);
    vsp.setFontSize(size);
    vsp.Text(s);
}

bool reportDesignError(const QString& name) {
    ShowErrMsg(QStringLiteral("frmL90_") + name);
    return false;
}

}  // namespace kp::labels
