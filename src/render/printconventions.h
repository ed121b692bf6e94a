#pragma once
// The print conventions every ticket and strip of the ticket renderer shares:
// switching the receipt printer to red and back, the red marker, the buzzer,
// rule lines and the per-printer job log line.

#include "platform/printdoc/printcontrol.h"

#include <QString>

namespace kp::render {

// The receipt drivers switch colour with a primer line printed in a device
// font; the text after it then prints in that colour. The position moves
// back up by `moveUp`, at most to where the switch began, so the primer takes
// (almost) no room. The caller sets its text font again afterwards.
struct ColorSwitch {
    int color = 0;       // 255 red, 0 black
    QString deviceFont;  // "8 cpi (RED)" or "8 cpi"
    double size = 8;
    QString primer;  // printed followed by CR LF
    int moveUp = 0;
};
void colorSwitch(printdoc::PrintControl& vsp, const ColorSwitch& s);

// Red heading switch and its way back (primer " ").
ColorSwitch redSwitch(double size, int moveUp);
ColorSwitch blackSwitch(double size, int moveUp);

// The paragraph "<RED>" in the red device font: what follows stays red
// until a black switch or an explicit black text colour.
void redMarker(printdoc::PrintControl& vsp, double size);

// Sounds the buzzer ("C" in the "control" font) unless it already sounded
// or is suppressed for this job; afterwards `bellDone` is true.
void ringBell(printdoc::PrintControl& vsp, bool& bellDone);

// A rule from the left margin to `lineWidth` at the current position.
void ruleLine(printdoc::PrintControl& vsp, int lineWidth);

// After a document has ended: with LogMode "Y" its title goes to the
// printer's own log "<printer>.log" in the program folder (the name made
// safe for a file name); then the title becomes the program's name.
void jobLogLine(printdoc::PrintControl& vsp, const QString& logMode, const QString& printer);

// Abandons the control's open document, if any, so the next ticket starts
// cleanly; a failure to do so is ignored (the error being handled matters).
void abandonDocument(printdoc::PrintControl& vsp);

// The control's Integer setting (no visible effect).
void setIntegerSetting(printdoc::PrintControl& vsp, int value);

}  // namespace kp::render
