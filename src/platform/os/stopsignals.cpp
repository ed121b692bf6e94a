#include "platform/os/stopsignals.h"

#include "platform/os/clock.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <memory>
#include <optional>
#include <type_traits>
#include <sys/socket.h>
#include <unistd.h>

namespace kp::os {
namespace {

// A signal handler may do next to nothing: it writes one byte into a socket
// whose other end the event loop watches.
int wakeFds[2] = {-1, -1};
volatile std::sig_atomic_t stopNoted = 0;
static_assert(std::is_same_v<std::sig_atomic_t, int>, "libcups' cancel flag is an int");
// When the request was first looked at; the handler itself may not read a
// clock.
std::optional<QDateTime> stopSeen;

extern "C" void onSignal(int) {
    const char byte = 1;
    const int saved = errno;
    stopNoted = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakeFds[0], &byte, 1);
    errno = saved;
}

struct Watch {
    std::function<void()> onStop;
    std::unique_ptr<QSocketNotifier> notifier;
};

Watch& watch() {
    static Watch w;
    return w;
}

void setHandlers(void (*handler)(int)) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

}  // namespace

void onStopSignal(std::function<void()> onStop) {
    Watch& w = watch();
    stopNoted = 0;
    stopSeen.reset();
    if (!onStop) {
        setHandlers(SIG_DFL);
        w.notifier.reset();
        w.onStop = nullptr;
        return;
    }
    w.onStop = std::move(onStop);
    if (wakeFds[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, wakeFds) != 0) return;
    if (!w.notifier) {
        w.notifier = std::make_unique<QSocketNotifier>(wakeFds[1], QSocketNotifier::Read);
        QObject::connect(w.notifier.get(), &QSocketNotifier::activated, [] {
            char bytes[16];
            [[maybe_unused]] const ssize_t n = ::read(wakeFds[1], bytes, sizeof bytes);
            stopRequested();  // notes the time
            if (watch().onStop) watch().onStop();
        });
    }
    setHandlers(onSignal);
}

bool stopRequested() {
    if (stopNoted == 0) return false;
    if (!stopSeen) stopSeen = clock().now();
    return true;
}

// The library only reads it, between system calls.
int* stopFlag() { return const_cast<int*>(&stopNoted); }

bool stopOverdue() { return stopRequested() && stopSeen->msecsTo(clock().now()) >= kStopGraceMs; }

}  // namespace kp::os
