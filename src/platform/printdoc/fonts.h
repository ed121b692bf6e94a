#pragma once
// The fonts of the print documents come from one fontconfig file shipped with
// the project, so layout is the same on every machine.

#include <QString>

namespace kp::printdoc {

// The project's fontconfig file: beside the executable, else in
// "../share/kitchenprint/" relative to it (an installed program), else, for a
// program run from the build tree, the one in the source tree; "" when none
// exists.
QString projectFontsFile();

// Points FONTCONFIG_FILE at the project's file unless the variable is already
// set. Call it first thing in main(), before the Qt application is created:
// fontconfig reads the variable once. Returns true when it set the variable.
bool useProjectFonts();

}  // namespace kp::printdoc
