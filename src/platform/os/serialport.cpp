/*
 * Drives one serial line through a non-blocking descriptor; fd_ below zero means closed.
 * setPortOpen maps the name to a device, opens it and configures the line, keeping the descriptor
 * only when all of that succeeds. Output, InBufferCount and Input pass requireOpen first, so they
 * raise kPortClosed on a closed port.
 */
#include "platform/os/serialport.h"

#include "platform/core/error.h"
#include "platform/os/ports.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace kp::os {
namespace {

constexpr long kBaud = 9600;

QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

}  // namespace

SerialPort::SerialPort(QString portName) : portName_(std::move(portName)) {}

SerialPort::~SerialPort() { setPortOpen(false); }

void SerialPort::setPortOpen(bool open) {
    if (!open) {
        if (fd_ >= 0) ::close(fd_);
        // Forgetting the number lets a second close, or the destructor after it, do nothing
        // instead of closing a descriptor since reused elsewhere.
        fd_ = -1;
        return;
    }
    if (fd_ >= 0) return;
    const auto device = portDevice(portName_);
    if (!device) throw Error(kInvalidPort, QStringLiteral("Invalid port number: ") + portName_);
    // Non-blocking: a read never waits, and a write that stalls is bounded.
    const int fd = ::open(device->toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) throw Error(kInvalidPort, QStringLiteral("%1 (%2): %3").arg(portName_, *device, systemError()));
    if (!configureSerialLine(fd, kBaud, true)) {
        // Taken before close, which may overwrite errno.
        const QString why = systemError();
        ::close(fd);
        throw Error(kInvalidPort, QStringLiteral("%1 (%2) is not a serial line: %3").arg(portName_, *device, why));
    }
    fd_ = fd;
}

void SerialPort::requireOpen(const char* operation) const {
    if (fd_ < 0)
        throw Error(kPortClosed,
                    QStringLiteral("%1: operation valid only when the port is open (%2)")
                        .arg(portName_, QLatin1String(operation)));
}

void SerialPort::Output(QByteArrayView bytes) {
    requireOpen("Output");
    writeBounded(fd_, bytes, kWriteAllowanceMs, portName_, kWriteFailed);
}

int SerialPort::InBufferCount() const {
    requireOpen("InBufferCount");
    int n = 0;
    // A failed query counts as nothing waiting and raises no error.
    if (::ioctl(fd_, FIONREAD, &n) != 0) return 0;
    return n;
}

QByteArray SerialPort::Input() {
    requireOpen("Input");
    QByteArray in;
    char buf[1024];
    // Reads until the line is drained: 1500 waiting bytes may come as 1024 and 476, then a third
    // read ends the loop.
    for (;;) {
        const ssize_t n = ::read(fd_, buf, sizeof buf);
        if (n > 0) {
            in.append(buf, n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        break;  // nothing more waiting (EAGAIN), or the line is gone
    }
    return in;
}

}  // namespace kp::os
