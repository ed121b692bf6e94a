#include "platform/printdoc/fonts.h"

#include "platform/os/paths.h"
#include "platform/os/program.h"

#include <QFile>
#include <QFileInfo>

namespace kp::printdoc {

namespace {
const char* const kFileName = "kitchenprint-fonts.conf";
}

QString projectFontsFile() {
    const QString beside = os::joinPath(os::programFolder(), QLatin1String(kFileName));
    if (QFileInfo::exists(beside)) return beside;
    const QString source = QStringLiteral(KP_FONTS_CONF_SOURCE);
    if (QFileInfo::exists(source)) return source;
    return {};
}

bool useProjectFonts() {
    if (qEnvironmentVariableIsSet("FONTCONFIG_FILE")) return false;
    const QString file = projectFontsFile();
    if (file.isEmpty()) return false;
    return qputenv("FONTCONFIG_FILE", QFile::encodeName(file));
}

}  // namespace kp::printdoc
