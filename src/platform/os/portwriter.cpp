#include "platform/os/portwriter.h"

#include "platform/core/error.h"
#include "platform/os/ports.h"

#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace kp::os {

PortWriter::PortWriter(QString portName) : portName_(std::move(portName)) {
    const auto device = portDevice(portName_);
    if (!device) throw Error(kOpenFailed, QStringLiteral("No such port: ") + portName_);
    // Non-blocking so that a stalled write is bounded; appending so that a
    // file standing in for the device is never overwritten.
    fd_ = ::open(device->toLocal8Bit().constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_APPEND | O_CLOEXEC);
    if (fd_ < 0)
        throw Error(kOpenFailed,
                    QStringLiteral("%1 (%2): %3").arg(portName_, *device, QString::fromLocal8Bit(std::strerror(errno))));
}

PortWriter::~PortWriter() { ::close(fd_); }

void PortWriter::write(QByteArrayView bytes) { writeBounded(fd_, bytes, kWriteAllowanceMs, portName_, kWriteFailed); }

}  // namespace kp::os
