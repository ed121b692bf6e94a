/*
 * Converts between twips and pixels at the primary screen's logical resolution and applies the
 * results to widgets. The resolution is read anew on each conversion, separately for the two axes.
 * Child controls are placed by their plain geometry; for windows the frame is added or taken off
 * around Qt's client size, and the size setters end in resizeClient.
 */
#include "platform/ui/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace kp::ui {
namespace {

constexpr double kTwipsPerInch = 1440.0;

QScreen* screen() { return QGuiApplication::primaryScreen(); }

// Without a screen 96 dpi stands in, which gives 15 twips per pixel, so conversions never divide
// by zero.
double dpiX() {
    const QScreen* s = screen();
    return s ? s->logicalDotsPerInchX() : 96.0;
}

double dpiY() {
    const QScreen* s = screen();
    return s ? s->logicalDotsPerInchY() : 96.0;
}

// Outer frame minus client area; the frame's thickness once the window has one.
QSize frameExtra(const QWidget* form) {
    const QRect frame = form->frameGeometry();
    return {frame.width() - form->width(), frame.height() - form->height()};
}

// A fixed-frame window (minimum equal to maximum) keeps its size fixed at
// the new value; any other window is resized.
void resizeClient(QWidget* form, QSize size) {
    // Taking off the frame can leave a negative size; it is raised to 0.
    size = size.expandedTo(QSize(0, 0));
    if (form->minimumSize() == form->maximumSize())
        form->setFixedSize(size);
    else
        form->resize(size);
}

}  // namespace

double twipsPerPixelX() { return kTwipsPerInch / dpiX(); }
double twipsPerPixelY() { return kTwipsPerInch / dpiY(); }

// Rounds to the nearest pixel, so a round trip may not be exact: at 96 dpi 100 twips become 7
// pixels, which read back as 105.
int toPixelsX(double twips) { return static_cast<int>(std::lround(twips / twipsPerPixelX())); }
int toPixelsY(double twips) { return static_cast<int>(std::lround(twips / twipsPerPixelY())); }
int toTwipsX(int pixels) { return static_cast<int>(std::lround(pixels * twipsPerPixelX())); }
int toTwipsY(int pixels) { return static_cast<int>(std::lround(pixels * twipsPerPixelY())); }

void setTwipsGeometry(QWidget* w, double left, double top, double width, double height) {
    w->setGeometry(toPixelsX(left), toPixelsY(top), toPixelsX(width), toPixelsY(height));
}

TwipsRect twipsGeometry(const QWidget* w) {
    const QRect r = w->isWindow() ? w->frameGeometry() : w->geometry();
    return {toTwipsX(r.x()), toTwipsY(r.y()), toTwipsX(r.width()), toTwipsY(r.height())};
}

// For a window move() places the frame's corner, so the coordinate that stays must come from
// frameGeometry(); geometry() would shift the window by its frame.
void setFormLeft(QWidget* form, double twips) { form->move(toPixelsX(twips), form->frameGeometry().y()); }
void setFormTop(QWidget* form, double twips) { form->move(form->frameGeometry().x(), toPixelsY(twips)); }

void setFormWidth(QWidget* form, double twips) {
    // At 96 dpi 3000 twips are 200 pixels; with a frame adding 10, the client gets 190.
    resizeClient(form, {toPixelsX(twips) - frameExtra(form).width(), form->height()});
}

void setFormHeight(QWidget* form, double twips) {
    resizeClient(form, {form->width(), toPixelsY(twips) - frameExtra(form).height()});
}

void setClientSize(QWidget* form, double width, double height) {
    resizeClient(form, {toPixelsX(width), toPixelsY(height)});
}

int screenWidth() {
    const QScreen* s = screen();
    return s ? toTwipsX(s->geometry().width()) : 0;
}

int screenHeight() {
    const QScreen* s = screen();
    return s ? toTwipsY(s->geometry().height()) : 0;
}

}  // namespace kp::ui
