#pragma once
// Qt's own texts (the buttons of message boxes and dialogs) in Traditional
// Chinese, as the rest of the program speaks: "是", "否", "確定".

namespace kp::ui {

// Installs Qt's Traditional Chinese translation once for the application;
// false when the translation files are not installed (package
// qt6-translations-l10n), and Qt's texts stay English.
bool useChineseQtTexts();

}  // namespace kp::ui
