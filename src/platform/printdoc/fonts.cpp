#include "platform/printdoc/fonts.h"

#include "platform/os/paths.h"
#include "platform/os/program.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kp::printdoc {

namespace {
const char* const kFileName = "kitchenprint-fonts.conf";

// A program run from the build tree (the tests, the benchmarks) takes the
// file of the source tree; an installed or packaged one never does.
bool runsFromBuildTree() {
    const QString build = QFileInfo(QStringLiteral(KP_BUILD_TREE)).canonicalFilePath();
    const QString exe = QFileInfo(os::executableFolder()).canonicalFilePath();
    return !build.isEmpty() && (exe == build || exe.startsWith(build + u'/'));
}
}  // namespace

QString projectFontsFile() {
    const QString exe = os::executableFolder();
    for (const QString& candidate : {os::joinPath(exe, QLatin1String(kFileName)),
                                     os::joinPath(exe, QStringLiteral("../share/kitchenprint/") + kFileName)}) {
        if (QFileInfo::exists(candidate)) return QDir::cleanPath(QFileInfo(candidate).absoluteFilePath());
    }
    const QString source = QStringLiteral(KP_FONTS_CONF_SOURCE);
    if (runsFromBuildTree() && QFileInfo::exists(source)) return source;
    return {};
}

bool useProjectFonts() {
    if (qEnvironmentVariableIsSet("FONTCONFIG_FILE")) return false;
    const QString file = projectFontsFile();
    if (file.isEmpty()) return false;
    return qputenv("FONTCONFIG_FILE", QFile::encodeName(file));
}

}  // namespace kp::printdoc
