/*
 * Runs a program to its end and returns its output as UTF-8 text; a failure is recorded, but the
 * calling test goes on.
 */
#include "support/tools.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace kp::test {

QString runTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace kp::test
