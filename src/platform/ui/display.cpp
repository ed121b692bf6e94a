/*
 * Answers from a test's override when one is set, otherwise from the application object's type and
 * the name of its platform.
 */
#include "platform/ui/display.h"

#include <QApplication>
#include <QGuiApplication>

namespace kp::ui {
namespace {

std::optional<bool>& overrideValue() {
    static std::optional<bool> v;
    return v;
}

}  // namespace

bool displayAvailable() {
    // Tests whether an override is held, so one of false counts too.
    if (overrideValue()) return *overrideValue();
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    const QString platform = QGuiApplication::platformName();
    return platform != QStringLiteral("offscreen") && platform != QStringLiteral("minimal");
}

void setDisplayAvailableForTesting(std::optional<bool> available) { overrideValue() = available; }

}  // namespace kp::ui
