#pragma once
// The fonts of the print documents come from one fontconfig file shipped with
// the project, so layout is the same on every machine.

#include <QString>

namespace kp::printdoc {

// The project's fontconfig file: beside the executable when installed, else
// the one in the source tree; "" when neither exists.
QString projectFontsFile();

// Points FONTCONFIG_FILE at the project's file unless the variable is already
// set. Call it first thing in main(), before the Qt application is created:
// fontconfig reads the variable once. Returns true when it set the variable.
bool useProjectFonts();

}  // namespace kp::printdoc
