#pragma once
// The number series a kitchen port's tickets are drawn from.

#include <QString>

namespace kp::render {

struct NumberSeries {
    QString NoCode;
    QString NoBy;
};

// A port of up to four characters draws from the series named by itself and
// the business date "YYYYMMDD"; a longer port from its last four characters
// and the date written "YYMMDD" followed by "KP" (240315KP).
NumberSeries PortSlipSeries(const QString& port, const QString& opDateYMD);

// The ESC/POS and 58 mm tickets' series: the same for a port of up to four
// characters; a longer port draws from its last four characters and "KP"
// followed by the date written "YYMMDD" (KP240315), a series of its own.
NumberSeries EscPortSlipSeries(const QString& port, const QString& opDateYMD);

// The port's item strips: "S" and the port without its first character with
// the business date "YYYYMMDD"; a port longer than four characters draws from
// its last four characters and the date "YYMMDD" followed by "KS" (251215KS).
NumberSeries StripSeries(const QString& port, const QString& opDateYMD);

// The item-list tickets: "I" and the port without its first character with
// the business date "YYYYMMDD"; a longer port draws from its last four
// characters and "LI" followed by the date "YYMMDD" (LI251215).
NumberSeries ListItemSeries(const QString& port, const QString& opDateYMD);

// The KDS strips: "K" and the port without its first character with the
// business date; a longer port from its last four characters and "KD"
// followed by the date "YYMMDD".
NumberSeries KDSStripSeries(const QString& port, const QString& opDateYMD);

}  // namespace kp::render
