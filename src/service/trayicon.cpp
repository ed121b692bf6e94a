/*
 * Wraps one QSystemTrayIcon that the first add creates and later calls reuse; remove just hides
 * it, so the click handler is connected once.
 */
#include "service/trayicon.h"

#include <QSystemTrayIcon>

namespace kp::service {

QtTrayIcon::QtTrayIcon() = default;
// Defined here because unique_ptr needs the complete QSystemTrayIcon to delete it.
QtTrayIcon::~QtTrayIcon() = default;

bool QtTrayIcon::available() const { return QSystemTrayIcon::isSystemTrayAvailable(); }

void QtTrayIcon::add(const QIcon& icon, const QString& tip) {
    if (!icon_) {
        icon_ = std::make_unique<QSystemTrayIcon>();
        QObject::connect(icon_.get(), &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason why) {
            // The callbacks are tested at click time, so they may be set after add.
            if (why == QSystemTrayIcon::Trigger) {
                if (onLeftClick) onLeftClick();
            } else if (onOtherClick) {
                onOtherClick();
            }
        });
    }
    icon_->setIcon(icon);
    icon_->setToolTip(tip);
    icon_->show();
}

void QtTrayIcon::remove() {
    if (icon_) icon_->hide();
}

bool QtTrayIcon::shown() const { return icon_ && icon_->isVisible(); }

}  // namespace kp::service
