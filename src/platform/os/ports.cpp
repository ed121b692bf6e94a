/*
 * Turns COM and LPT names into device paths, tests and configures those devices, and writes to
 * them within a time limit. portDevice yields a path that probeDevice and setSerialLine open and
 * close themselves; configureSerialLine and writeBounded work on a descriptor that the caller
 * opened and still owns. Failure comes back as a return value, except from writeBounded, which
 * throws.
 */
#include "platform/os/ports.h"

#include "platform/core/error.h"
#include "platform/settings/registry.h"

#include <QRegularExpression>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace kp::os {
namespace {

// Failure is told through `ok`, because B0 is itself a valid code (hang up).
speed_t speedOf(long baud, bool* ok) {
    *ok = true;
    switch (baud) {
    case 50: return B50;
    case 75: return B75;
    case 110: return B110;
    case 134: return B134;
    case 150: return B150;
    case 200: return B200;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 1800: return B1800;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    default: *ok = false; return B0;
    }
}

}  // namespace

std::optional<QString> portDevice(const QString& portName) {
    static const QRegularExpression re(QStringLiteral(R"(^(COM|LPT)(\d+)$)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QString name = portName.trimmed();
    const auto m = re.match(name);
    if (!m.hasMatch()) return std::nullopt;
    // Looked up before the number is checked, so a setting can name a device even for COM0. The
    // upper-cased key lets "com1" and "COM1" share one entry.
    const QString custom =
        settings::GetSetting(QStringLiteral("kitchenprint"), QStringLiteral("Ports"), name.toUpper());
    if (!custom.isEmpty()) return custom;
    // toInt gives 0 for a number too large for an int, so that is turned away together with 0.
    const int n = m.captured(2).toInt();
    if (n < 1) return std::nullopt;
    const bool serial = m.captured(1).compare(QStringLiteral("COM"), Qt::CaseInsensitive) == 0;
    // Port names count from 1, the devices from 0: COM1 is /dev/ttyS0, LPT2 is /dev/lp1.
    return (serial ? QStringLiteral("/dev/ttyS%1") : QStringLiteral("/dev/lp%1")).arg(n - 1);
}

bool probeDevice(const QString& device) {
    // O_NONBLOCK keeps the open from waiting for a carrier signal; O_NOCTTY keeps the line from
    // becoming the process's controlling terminal.
    const int fd = ::open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

bool setSerialLine(const QString& device, long baud) {
    const int fd = ::open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    const bool done = configureSerialLine(fd, baud, false);
    ::close(fd);
    return done;
}

bool configureSerialLine(int fd, long baud, bool raw) {
    bool ok = false;
    const speed_t speed = speedOf(baud, &ok);
    if (!ok) return false;
    termios tio{};
    // Starts from the current settings, so flags not touched below keep their values.
    if (tcgetattr(fd, &tio) != 0) return false;
    if (raw) cfmakeraw(&tio);
    // Gives 8 data bits, no parity, one stop bit. CSIZE is a mask and must be cleared before CS8
    // is set. CLOCAL ignores the modem control lines.
    tio.c_cflag &= ~static_cast<tcflag_t>(PARENB | CSTOPB | CSIZE);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    if (raw) {
        tio.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
        tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
        // With both at 0 a read returns at once with whatever has arrived, even nothing.
        tio.c_cc[VMIN] = 0;
        tio.c_cc[VTIME] = 0;
    }
    return cfsetispeed(&tio, speed) == 0 && cfsetospeed(&tio, speed) == 0 && tcsetattr(fd, TCSANOW, &tio) == 0;
}

// Expects a non-blocking descriptor: a blocking write could outlast the deadline, which is looked
// at only when a write makes no progress.
void writeBounded(int fd, QByteArrayView bytes, int allowanceMs, const QString& portName, std::int32_t failNumber) {
    using namespace std::chrono;
    // Allows 2 ms a byte on top of the allowance: 1000 bytes with 5000 ms gives 7000 ms. At 9600
    // baud and 10 bits a byte, one byte takes about 1 ms.
    const auto deadline = steady_clock::now() + milliseconds(allowanceMs + 2 * bytes.size());
    qsizetype sent = 0;
    bool busyAfterReady = false;
    while (sent < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + sent, static_cast<size_t>(bytes.size() - sent));
        if (n > 0) {
            sent += n;
            busyAfterReady = false;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            throw Error(failNumber, QStringLiteral("%1: output refused: %2")
                                        .arg(portName, QString::fromLocal8Bit(std::strerror(errno))));
        // A device without readiness reports (a parallel port) says "ready"
        // at once while it is still busy: wait a little instead of spinning.
        if (busyAfterReady) std::this_thread::sleep_for(milliseconds(5));
        const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
        pollfd p{fd, POLLOUT, 0};
        // The check on `left` comes first because poll takes a negative timeout as "wait forever".
        // An interrupted poll leaves revents at 0, so the loop simply tries again.
        if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) == 0)
            throw Error(failNumber, QStringLiteral("%1: output timed out after %2 of %3 bytes")
                                        .arg(portName)
                                        .arg(sent)
                                        .arg(bytes.size()));
        if (p.revents & (POLLERR | POLLHUP | POLLNVAL))
            throw Error(failNumber, QStringLiteral("%1: the device is gone").arg(portName));
        busyAfterReady = true;
    }
}

}  // namespace kp::os
