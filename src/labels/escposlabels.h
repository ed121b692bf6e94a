#pragma once
// ESC/POS label runs written straight to a port: the text label of the
// "L90P35" printers and three sizes of bar-code label. Each writes its start
// bytes, waits for the printer, then every copy, and cuts where its size
// calls for it. A failing write raises and ends the run where it stands.

#include "labels/portlabelcall.h"

#include <QString>

namespace kp::labels {

// Text labels (check number and running count, name, remark, price, table
// or shop remark) on the caller's port; `slipRemark1` replaces the table
// in the last line when it is not empty. After the labels numbered 30, 60
// and 90 of a run the printer gets ten seconds to catch up.
void writeL90P35(const PortOut& out, const TextLabelCall& call, const QString& slipRemark1);

struct BarcodeLabel {
    int count = 0;  // copies; none below 1
    QString itemName;
    QString price;     // printed as passed, after "$"
    QString itemCode;  // the bar code's data
};

// 50 × 55 mm: shop line, large name and price, ingredients in three lines,
// dates, the code as CODE39 (CODABAR when over 11 characters); a cut after
// every tenth label and after the last.
struct Bl50x55Texts {
    QString line1, line2, line3;  // ingredients
    QString prodDate, endDate;
    QString shopName;
};
void writeBL_50X55(const PortOut& out, const BarcodeLabel& label, const Bl50x55Texts& texts);

// 40 × 25 mm: name (split after 12 characters when over 24 bytes), price,
// CODE39 without text, all emphasized; one cut after the last label.
void writeBL_40x25(const PortOut& out, const BarcodeLabel& label);

// 35 × 25 mm: name in "<…>" over two lines (at most 14 characters), price,
// CODE39 with its text; a cut after every tenth label and after the last.
void writeBL_35X25(const PortOut& out, const BarcodeLabel& label);

}  // namespace kp::labels
