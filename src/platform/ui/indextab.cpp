/*
 * Turns Qt's currentChanged into Switch, remembering the last index because Qt reports only the
 * new one.
 */
#include "platform/ui/indextab.h"

namespace kp::ui {

IndexTab::IndexTab(QWidget* parent) : QTabWidget(parent) {
    connect(this, &QTabWidget::currentChanged, this, [this](int now) {
        const int before = last_;
        last_ = now;
        emit Switch(before, now);
    });
}

}  // namespace kp::ui
