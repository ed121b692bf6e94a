/*
 * Turns a port and a date into the pair that names a number series. A port of up to four
 * characters goes with the whole date; a longer one is cut to its last four, and a two-letter tag
 * beside the last six characters of the date marks the kind of series.
 */
#include "render/ticket/portslipseries.h"

namespace kp::render {

// Port "KITCHEN1" with a date of the form YYYYMMDD gives "HEN1" and "YYMMDDKP".
NumberSeries PortSlipSeries(const QString& port, const QString& opDateYMD) {
    if (port.size() <= 4) return {port, opDateYMD};
    return {port.right(4), opDateYMD.right(6) + QStringLiteral("KP")};
}

NumberSeries EscPortSlipSeries(const QString& port, const QString& opDateYMD) {
    if (port.size() <= 4) return {port, opDateYMD};
    return {port.right(4), QStringLiteral("KP") + opDateYMD.right(6)};
}

NumberSeries StripSeries(const QString& port, const QString& opDateYMD) {
    // The letter replaces the first character, so the length stays within four: "K12" becomes
    // "S12".
    if (port.size() <= 4) return {u'S' + port.mid(1), opDateYMD};
    return {port.right(4), opDateYMD.right(6) + QStringLiteral("KS")};
}

NumberSeries ListItemSeries(const QString& port, const QString& opDateYMD) {
    if (port.size() <= 4) return {u'I' + port.mid(1), opDateYMD};
    return {port.right(4), QStringLiteral("LI") + opDateYMD.right(6)};
}

NumberSeries KDSStripSeries(const QString& port, const QString& opDateYMD) {
    if (port.size() <= 4) return {u'K' + port.mid(1), opDateYMD};
    return {port.right(4), QStringLiteral("KD") + opDateYMD.right(6)};
}

}  // namespace kp::render
