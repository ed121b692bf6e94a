/*
 * Drawing and logging steps shared by print jobs, all acting on the control the caller passes in.
 * Fonts, sizes and colours set here stay in force afterwards.
 */
#include "render/printconventions.h"

#include "foundation/textlog.h"
#include "platform/os/paths.h"
#include "platform/os/program.h"
#include "platform/printdoc/fontface.h"

#include <algorithm>

namespace kp::render {

void colorSwitch(printdoc::PrintControl& vsp, const ColorSwitch& s) {
    vsp.setTextColor(s.color);
    vsp.setFontName(s.deviceFont);
    vsp.setFontSize(s.size);
    // If the line starts at 1000 and the primer moves it to 1200, a moveUp of 150 gives 1050,
    // while 300 would give 900 and is held at 1000.
    const int before = vsp.CurrentY();
    vsp.Text(s.primer + QStringLiteral("\r\n"));
    // The switch is a change of colour in place: stepping back further than
    // the primer's own line would put the next line over the one above.
    vsp.setCurrentY(std::max(before, vsp.CurrentY() - s.moveUp));
}

ColorSwitch redSwitch(double size, int moveUp) {
    return {255, printdoc::kFont8cpiRed, size, QStringLiteral(" "), moveUp};
}

ColorSwitch blackSwitch(double size, int moveUp) { return {0, printdoc::kFont8cpi, size, QStringLiteral(" "), moveUp}; }

void redMarker(printdoc::PrintControl& vsp, double size) {
    vsp.setFontBold(false);
    vsp.setFontName(printdoc::kFont8cpiRed);
    vsp.setTextColor(255);
    vsp.setFontSize(size);
    vsp.Paragraph(QStringLiteral("<RED>"));
}

void ringBell(printdoc::PrintControl& vsp, bool& bellDone) {
    // The flag belongs to the caller: further calls with it draw nothing until the caller clears
    // it.
    const bool ring = !bellDone;
    bellDone = true;  // also when the printer refuses the buzzer text
    if (ring) {
        vsp.setFontName(printdoc::kFontControl);
        vsp.Text(QStringLiteral("C"));
    }
}

void ruleLine(printdoc::PrintControl& vsp, int lineWidth) {
    vsp.DrawLine(0, vsp.CurrentY(), lineWidth, vsp.CurrentY());
}

void jobLogLine(printdoc::PrintControl& vsp, const QString& logMode, const QString& printer) {
    // DocName is the logged text, so it must be read before the reset below, which happens
    // whatever logMode says.
    if (logMode == QStringLiteral("Y"))
        WriteLog(vsp.DocName(), os::joinPath(os::programFolder(), os::safeFileName(printer) + QStringLiteral(".log")));
    vsp.setDocName(os::programName());
}

void abandonDocument(printdoc::PrintControl& vsp) {
    // No exception leaves here, so a caller already handling an error keeps that error. With no
    // document open nothing is killed.
    try {
        if (vsp.IsDocOpen()) vsp.KillDoc();
    } catch (...) {
    }
}

void setIntegerSetting(printdoc::PrintControl& vsp, int value) { vsp.setOption(QStringLiteral("Integer"), value); }

}  // namespace kp::render
