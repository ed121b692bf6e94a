#pragma once
// What the label designs and the price sticker share: the arguments of a
// design call and the steps every design takes.
//
// A design draws the labels of one item into the document its caller began
// on the label renderer's print control, one label per page, and leaves the
// document open: the caller selects the printer, begins and ends the
// document and keeps the running count of labels drawn in it. A design never
// begins or ends a document and takes no busy guard.

#include "labels/labelsettings.h"
#include "platform/printdoc/printcontrol.h"

#include <QString>
#include <QVariant>

namespace kp::labels {

struct DesignCall {
    QVariant pvCount;  // copies (the count printed by the one-label design)
    QString pvItemName;
    QVariant pvPrice;  // printed as passed
    QString pvPriceCap;
    QString pvItemNote;
    QString pvCheckNo;
    QVariant pvTotalCount;  // printed as passed
    QVariant pvPrintCount;  // labels already drawn in the document
    QString pvTblName;
    QString pvItemRemark;  // origin text, two designs only
};

// The item name, with "-" and the price caption when there is one.
QString nameLine(const DesignCall& c);

// The copies to draw: rounded half to even; raises when the count is no
// number or lies outside the 16-bit range.
int copyCount(const QVariant& pvCount);

// The labels already drawn: no value counts 0, and so does an empty text
// when `emptyIsZero`; anything else that is no number raises.
double printedCount(const QVariant& pvPrintCount, bool emptyIsZero);

// The running number "n/m".
QString runningText(double n, const QVariant& pvTotalCount);

// The shop remark read afresh from the parameters into the renderer's
// settings: trimmed, or "" when it is missing or empty.
void reloadSlipRemark(LabelSettings& settings);

// Begins the page of the label with running number `n`: every label but the
// document's first gets a page of its own.
void labelPage(printdoc::PrintControl& vsp, double n);

// Text at (x, y) in `size` points, no line end.
void textAt(printdoc::PrintControl& vsp, int x, int y, double size, const QString& s);

// Runs a design; the first error ends it with a box under "frmL90_" and the
// design's name, and False. What it drew stays in the caller's document.
bool reportDesignError(const QString& name);

template <typename Draw>
bool runDesign(const QString& name, Draw&& draw) {
    try {
        draw();
        return true;
    } catch (...) {
        return reportDesignError(name);
    }
}

}  // namespace kp::labels
