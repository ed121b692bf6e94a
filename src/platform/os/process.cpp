#include "platform/os/process.h"

#include "platform/core/error.h"
#include "platform/os/clock.h"

#include <QProcess>

namespace kp::os {

int runAndWait(const QString& program, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(program, args, QIODevice::NotOpen);
    if (!p.waitForStarted(5000)) {
        // Start failures are numbered like the file-not-found class of errors.
        return err::ObjectDefined + (p.error() == QProcess::FailedToStart ? err::FileNotFound : err::InvalidCall);
    }
    // Keep the window responsive while waiting, looking every 100 ms.
    for (;;) {
        clock().doEvents();
        if (p.waitForFinished(100) || p.state() == QProcess::NotRunning) break;
    }
    if (p.exitStatus() == QProcess::CrashExit) return -1;
    return p.exitCode();
}

}  // namespace kp::os
