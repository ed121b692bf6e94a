// The documents of these tests are laid out with the project's fonts; the
// fontconfig file must be chosen before the test main creates the
// application, so it is chosen during static initialisation.

#include "platform/printdoc/fonts.h"

namespace {
const bool kProjectFonts = (kp::printdoc::useProjectFonts(), true);
}
