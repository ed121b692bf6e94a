/*
 * Paints a caption over a horizontal fill and reports left clicks. The setters only store a value
 * and call update(), which schedules a repaint, so several changes in a row can share one;
 * paintEvent draws from the stored values.
 */
#include "platform/ui/statuspanel.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace kp::ui {

StatusPanel::StatusPanel(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setAutoFillBackground(true);
}

void StatusPanel::setCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void StatusPanel::setFloodPercent(int percent) {
    flood_ = std::clamp(percent, 0, 100);
    update();
}

void StatusPanel::setFloodColor(const QColor& c) {
    floodColor_ = c;
    update();
}

void StatusPanel::setCaptionAlignment(Qt::Alignment a) {
    alignment_ = a;
    update();
}

void StatusPanel::setWordWrap(bool on) {
    wordWrap_ = on;
    update();
}

void StatusPanel::paintEvent(QPaintEvent* e) {
    QFrame::paintEvent(e);
    QPainter p(this);
    const QRect inner = contentsRect();
    // Integer division rounds down: 33 percent of 150 pixels fills 49.
    const QRect filled(inner.left(), inner.top(), inner.width() * flood_ / 100, inner.height());
    const QRect text = inner.adjusted(3, 1, -3, -1);
    const int flags = static_cast<int>(alignment_) | (wordWrap_ ? Qt::TextWordWrap : 0);
    p.setPen(palette().color(foregroundRole()));
    p.drawText(text, flags, caption_);
    if (filled.width() > 0) {
        // The flooded part shows the caption in the panel's background colour.
        p.fillRect(filled, floodColor_);
        // The second pass uses the same rectangle and flags, so its letters fall exactly on the
        // first; the clip recolours a letter crossing the fill's edge only in part.
        p.setClipRect(filled);
        p.setPen(palette().color(backgroundRole()));
        p.drawText(text, flags, caption_);
    }
}

void StatusPanel::mouseReleaseEvent(QMouseEvent* e) {
    QFrame::mouseReleaseEvent(e);
    // A release outside the panel is no click.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit Click();
}

}  // namespace kp::ui
