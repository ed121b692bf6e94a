#pragma once
// The notification-area icon of the main window, behind an interface so the
// window's hide-and-show rules can be checked where no tray exists.

#include <QIcon>
#include <QString>
#include <functional>
#include <memory>

class QSystemTrayIcon;

namespace kp::service {

class TrayIcon {
public:
    virtual ~TrayIcon() = default;
    // False where the desktop has no notification area (offscreen, bare X).
    virtual bool available() const = 0;
    virtual void add(const QIcon& icon, const QString& tip) = 0;
    virtual void remove() = 0;
    virtual bool shown() const = 0;

    // A left click on the icon (the release of the left button).
    std::function<void()> onLeftClick;
    // Any other mouse action on the icon.
    std::function<void()> onOtherClick;
};

// The desktop's notification area (QSystemTrayIcon).
class QtTrayIcon final : public TrayIcon {
public:
    QtTrayIcon();
    ~QtTrayIcon() override;
    bool available() const override;
    void add(const QIcon& icon, const QString& tip) override;
    void remove() override;
    bool shown() const override;

private:
    std::unique_ptr<QSystemTrayIcon> icon_;
};

}  // namespace kp::service
