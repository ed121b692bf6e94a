/*
 * Wraps path tests, program runs and port set-up around the os helpers, answering through return
 * values; ResetComPort also leaves its failure text in gMsg.
 */
#include "foundation/filehelpers.h"

#include "foundation/globals.h"
#include "foundation/textlog.h"
#include "platform/core/notifier.h"
#include "platform/os/paths.h"
#include "platform/os/ports.h"
#include "platform/os/process.h"
#include "platform/os/program.h"
#include "platform/text/numbers.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <sys/stat.h>

namespace kp {

bool DirExists(const QString& path) {
    if (path.isEmpty()) return false;
    return QFileInfo(os::mapWindowsPath(path)).isDir();
}

bool FileExists(const QString& path) {
    if (path.isEmpty()) return false;
    const QFileInfo info(os::mapWindowsPath(path));
    return info.exists() && !info.isDir();
}

bool isSameFile(const QString& a, const QString& b) {
    // stat follows symbolic links, so a link and its target count as one file. Both calls must
    // succeed, so a missing path does not even equal itself. Names are used as given, without the
    // drive mapping of the tests above.
    struct stat first {};
    struct stat second {};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 && ::stat(QFile::encodeName(b).constData(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

QString AddPathSep(const QString& path, const QString& psSep) {
    // An empty path stays empty, since adding "/" would turn it into the root folder.
    if (path.isEmpty()) return {};
    if (path.right(1) != psSep) return path + psSep;
    return path;
}

int ShellWait(const QStringList& argv, std::optional<int> pvWindowStyle) {
    (void)pvWindowStyle;
    // Checked first because front() needs a non-empty list.
    if (argv.isEmpty()) return err::ObjectDefined + err::FileNotFound;
    try {
        return os::runAndWait(argv.front(), argv.mid(1));
    } catch (...) {
        return 0;
    }
}

bool PortReady(const QString& pvPort) {
    const QString name = pvPort.toUpper();
    if (!name.startsWith(QStringLiteral("LPT")) && !name.startsWith(QStringLiteral("COM"))) return true;
    const auto device = os::portDevice(name);
    // A port name that maps to no device counts as not ready, and nothing is probed.
    return device && os::probeDevice(*device);
}

bool ResetComPort(const QString& pvPort, const QVariant& pvBaud) {
    // The prefix test is case-sensitive, unlike PortReady's: "com1" gets the box.
    if (!pvPort.startsWith(QStringLiteral("COM"))) {
        gMsg = QStringLiteral("(ResetComPort)只能重設COM通訊埠");
        MsgBox(gMsg, mb::OKOnly | mb::Exclamation, os::programTitle());
        return false;
    }
    long baud = 9600;
    if (pvBaud.isValid() && !pvBaud.isNull()) {
        const QString t = pvBaud.toString();
        // Text that is not a number keeps 9600.
        if (text::isNumeric(t)) baud = static_cast<long>(text::toNumber(t));
    }
    static const QRegularExpression comN(QStringLiteral(R"(^COM\d+$)"));
    bool done = false;
    // Digits must follow to the end: "COM1:" passes the prefix test but fails here, so done stays
    // false and the failure is logged without a box.
    if (comN.match(pvPort).hasMatch()) {
        if (const auto device = os::portDevice(pvPort)) done = os::setSerialLine(*device, baud);
    }
    if (!done) {
        gMsg = QStringLiteral("(ResetComPort)重設通訊埠失敗:") + pvPort;
        WriteLog(gMsg);
    }
    return done;
}

}  // namespace kp
