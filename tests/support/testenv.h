#pragma once
// Per-test environment: a private temp folder that holds the drive root,
// the settings store and the logs, a fake clock and a recording notifier.

#include "platform/core/notifier.h"
#include "platform/os/fakeclock.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kp::test {

class TestEnv {
public:
    TestEnv();
    ~TestEnv();
    TestEnv(const TestEnv&) = delete;
    TestEnv& operator=(const TestEnv&) = delete;

    QString dir() const { return tmp_.path(); }
    QString path(const QString& rel) const { return tmp_.path() + u'/' + rel; }

    os::FakeClock clock;
    RecordingNotifier notifier;

private:
    QTemporaryDir tmp_;
    QByteArray oldXdg_;
    QByteArray oldDrive_;
};

// Whole file as bytes ("" when missing).
QByteArray readBytes(const QString& path);
void writeBytes(const QString& path, const QByteArray& bytes);

}  // namespace kp::test
