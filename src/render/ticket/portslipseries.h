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

}  // namespace kp::render
