// Tickets are laid out with the project's fonts; fontconfig reads its file
// once, so it is chosen during static initialisation, before the test main
// creates the application.

#include "platform/printdoc/fonts.h"

namespace {
const bool kProjectFonts = (kp::printdoc::useProjectFonts(), true);
}
