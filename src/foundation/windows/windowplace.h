#pragma once
// Placing a window on the screen, in twips as the forms were laid out.

class QWidget;

namespace kp {

// Left = (screen width - window width) / 2, top = (screen height - window
// height - 375) / 2: centred, a quarter inch above the middle.
void CenterForm(QWidget* pForm);
// Left = screen width - window width, top = screen height - window height - 375.
void FormBottomRight(QWidget* pForm);

}  // namespace kp
