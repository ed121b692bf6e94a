#pragma once
// Window and control geometry in twips (1440 per logical inch), the unit every
// laid-out position of the dialogs is given in. Conversion to pixels happens
// here, at the widget, so dialog code and tests speak twips only.

class QWidget;

namespace kp::ui {

// Twips per pixel of the primary screen (15 at 96 dpi).
double twipsPerPixelX();
double twipsPerPixelY();

int toPixelsX(double twips);
int toPixelsY(double twips);
int toTwipsX(int pixels);
int toTwipsY(int pixels);

// Places a child control inside its container.
void setTwipsGeometry(QWidget* w, double left, double top, double width, double height);

struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};
// A child control's place in its container, or a window's outer frame on the
// screen (position, width and height with the frame, as a form reports them).
TwipsRect twipsGeometry(const QWidget* w);

// A window's outer frame: moving sets the frame's corner, sizing keeps the
// frame's own thickness, so Height read back equals Height set.
void setFormLeft(QWidget* form, double twips);
void setFormTop(QWidget* form, double twips);
void setFormWidth(QWidget* form, double twips);
void setFormHeight(QWidget* form, double twips);
// Client area (inside the frame), as a form is laid out.
void setClientSize(QWidget* form, double width, double height);

// The primary screen's size.
int screenWidth();
int screenHeight();

}  // namespace kp::ui
