#include "platform/spool/cupsconnection.h"

#include "platform/os/stopsignals.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace kp::spool::cups {
namespace {

// Why a local server socket takes no connection. libcups closes what it
// opened before it returns, so errno after a failed connect may tell of
// that close ("Bad file descriptor") rather than of the connect.
int localConnectErrno(const char* path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (std::strlen(path) >= sizeof addr.sun_path) return ENAMETOOLONG;
    std::strcpy(addr.sun_path, path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return errno;
    const int rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    const int why = rc == 0 ? ECONNREFUSED : errno;  // it took one now: refused a moment ago
    ::close(fd);
    return why;
}

}  // namespace

http_t* Connection::begin() {
    gaveUp_ = GaveUp::No;
    sinceProgress_.restart();
    reused_ = http_ && answered_;
    if (http_) return http_;
    connectErrno_ = 0;
    brokenErrno_ = 0;
    answered_ = false;
    // The connect gives up at the stall time too, and at once at a stop.
    http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, stallMs_, os::stopFlag());
    if (!http_) {
        const int why = errno;
        const char* server = cupsServer();
        if (why == EINTR || *os::stopFlag()) connectErrno_ = EINTR;
        else if (server[0] == '/') connectErrno_ = localConnectErrno(server);
        else connectErrno_ = why ? why : ECONNREFUSED;
        return nullptr;
    }
    // libcups waits in steps of a second and asks onWait after each step
    // in which nothing moved.
    httpSetTimeout(http_, 1.0, &Connection::onWait, this);
    return http_;
}

void Connection::drop() {
    if (!http_) return;
    brokenErrno_ = httpError(http_);
    httpClose(http_);
    http_ = nullptr;
    answered_ = false;
}

int Connection::onWait(http_t*, void* self) {
    auto* c = static_cast<Connection*>(self);
    if (os::stopRequested()) {
        c->gaveUp_ = GaveUp::Stop;
        return 0;
    }
    if (c->sinceProgress_.elapsed() >= c->stallMs_) {
        c->gaveUp_ = GaveUp::Stall;
        return 0;
    }
    return 1;  // wait another step
}

QString Connection::failure() const {
    switch (gaveUp_) {
    case GaveUp::Stall: return QStringLiteral("no answer in %1 s").arg((stallMs_ + 999) / 1000);
    case GaveUp::Stop: return QStringLiteral("the wait for an answer ended at a stop request");
    case GaveUp::No: break;
    }
    const QString server = QString::fromLocal8Bit(cupsServer());
    if (connectErrno_) {
        switch (connectErrno_) {
        case ECONNREFUSED: return QStringLiteral("connection refused by %1").arg(server);
        // A server socket that is not there: the server is not running.
        case ENOENT: return QStringLiteral("connection refused: no server at %1").arg(server);
        case ETIMEDOUT: return QStringLiteral("no answer in %1 s from %2").arg((stallMs_ + 999) / 1000).arg(server);
        case EINTR: return QStringLiteral("the connect ended at a stop request");
        default: return QStringLiteral("cannot connect to %1: %2").arg(server, QString::fromLocal8Bit(std::strerror(connectErrno_)));
        }
    }
    // What libcups keeps as the connection's error says something only when
    // the peer went away; anything else would mislead.
    if (brokenErrno_ == EPIPE || brokenErrno_ == ECONNRESET)
        return QStringLiteral("the connection broke without an answer (%1)").arg(QString::fromLocal8Bit(std::strerror(brokenErrno_)));
    return QStringLiteral("the connection closed without an answer");
}

}  // namespace kp::spool::cups
