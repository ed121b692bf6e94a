#pragma once
// Fonts and colours of laid-out controls.

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

class QWidget;

namespace kp::ui {

// A font by family and size in points (fractions kept: 14.25, 15.75).
QFont fontOf(const QString& family, double points, bool bold = false);

// Sets one colour of the widget's palette.
void setColor(QWidget* w, QPalette::ColorRole role, const QColor& color);

}  // namespace kp::ui
