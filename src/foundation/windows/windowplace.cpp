#include "foundation/windows/windowplace.h"

#include "platform/ui/twips.h"

namespace kp {
namespace {

// A quarter of an inch kept free above the bottom edge (the task bar).
constexpr double kTaskBarTwips = 375.0;

}  // namespace

void CenterForm(QWidget* pForm) {
    if (!pForm) return;
    const ui::TwipsRect f = ui::twipsGeometry(pForm);
    ui::setFormLeft(pForm, (ui::screenWidth() - f.width) / 2.0);
    ui::setFormTop(pForm, (ui::screenHeight() - f.height - kTaskBarTwips) / 2.0);
}

void FormBottomRight(QWidget* pForm) {
    if (!pForm) return;
    const ui::TwipsRect f = ui::twipsGeometry(pForm);
    ui::setFormLeft(pForm, ui::screenWidth() - f.width);
    ui::setFormTop(pForm, ui::screenHeight() - f.height - kTaskBarTwips);
}

}  // namespace kp
