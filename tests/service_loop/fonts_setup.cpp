// The end-to-end tickets are laid out with the project's fonts; fontconfig
// reads its file once, so it is chosen before the test main starts.

#include "platform/printdoc/fonts.h"

namespace {
const bool kProjectFonts = (kp::printdoc::useProjectFonts(), true);
}
