#include "support/pty.h"

#include "platform/settings/registry.h"

#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

namespace kp::test {
namespace {

// How long a byte may take to cross the pair before the test gives up on it:
// a generous bound for a loaded machine, never an expectation of speed.
constexpr int kCrossingLimitMs = 5000;
// Quiet time after which drain() takes the port to have finished writing.
constexpr int kQuietMs = 200;

}  // namespace

Pty::Pty() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
        throw std::runtime_error("no pseudo-terminal");
    device_ = QString::fromLocal8Bit(::ptsname(master_));
    slave_ = ::open(device_.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (slave_ < 0) throw std::runtime_error("pseudo-terminal without its terminal side");
}

Pty::~Pty() {
    hangUp();
    if (slave_ >= 0) ::close(slave_);
}

void Pty::mapAs(const QString& portName) const {
    settings::SaveSetting(QStringLiteral("kitchenprint"), QStringLiteral("Ports"), portName, device_);
}

QByteArray Pty::drain(qsizetype atLeast) {
    QByteArray out;
    if (master_ < 0) return out;
    char buf[4096];
    pollfd p{master_, POLLIN, 0};
    while (::poll(&p, 1, out.size() < atLeast ? kCrossingLimitMs : kQuietMs) > 0 && (p.revents & POLLIN)) {
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, n);
    }
    return out;
}

void Pty::reply(QByteArrayView bytes) {
    int before = 0;
    ::ioctl(slave_, FIONREAD, &before);
    if (::write(master_, bytes.data(), static_cast<size_t>(bytes.size())) != bytes.size())
        throw std::runtime_error("reply not written");
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(kCrossingLimitMs);
    for (int waiting = before; waiting < before + bytes.size();) {
        if (std::chrono::steady_clock::now() > limit) throw std::runtime_error("reply never reached the port");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ::ioctl(slave_, FIONREAD, &waiting);
    }
}

void Pty::hangUp() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
}

}  // namespace kp::test
