/*
 * Builds fonts and recolours widgets; a colour change edits a copy of the widget's palette,
 * keeping its other roles.
 */
#include "platform/ui/appearance.h"

#include <QWidget>

namespace kp::ui {

QFont fontOf(const QString& family, double points, bool bold) {
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

void setColor(QWidget* w, QPalette::ColorRole role, const QColor& color) {
    QPalette p = w->palette();
    p.setColor(role, color);
    w->setPalette(p);
}

}  // namespace kp::ui
