#pragma once
// A pseudo-terminal pair standing in for a serial printer: the port under
// test opens the terminal side, mapped to a port name through the per-user
// settings; the test reads what the port wrote and answers on the other side.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace kp::test {

class Pty {
public:
    Pty();
    ~Pty();
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    // The terminal side's device path.
    QString device() const { return device_; }
    // Makes `portName` ("COM1") open this pair (settings "kitchenprint",
    // "Ports").
    void mapAs(const QString& portName) const;

    // Everything the port has written: at least `atLeast` bytes when they
    // come, then until nothing more comes for a moment.
    QByteArray drain(qsizetype atLeast = 0);
    // Sends `bytes` to the port and returns once the port can count them.
    void reply(QByteArrayView bytes);
    // Closes the printer side: the port's device is gone.
    void hangUp();

private:
    int master_ = -1;
    int slave_ = -1;  // keeps the terminal side alive and counts what waits there
    QString device_;
};

}  // namespace kp::test
