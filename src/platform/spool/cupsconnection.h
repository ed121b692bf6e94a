#pragma once
// The spooler's own connection to the print server (the one libcups finds:
// $CUPS_SERVER, else the system's). libcups' shared connection can take no
// time-out, so a server that accepts connections and answers nothing (a
// stopped or hung cupsd) would hold the service for minutes; this one gives
// up a request when nothing was read or written for the stall time, or at
// once when a stop was requested, and tells why.

#include <cups/cups.h>

#include <QElapsedTimer>
#include <QString>

namespace kp::spool::cups {

class Connection {
public:
    // How long a request may go without reading or writing anything.
    static constexpr int kDefaultStallMs = 10000;

    explicit Connection(int stallMs = kDefaultStallMs) : stallMs_(stallMs) {}
    ~Connection() { drop(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void setStallMs(int ms) { stallMs_ = ms; }
    int stallMs() const { return stallMs_; }

    // The connection for the next request, opened when there is none;
    // nullptr when the server cannot be reached (see failure()). The stall
    // clock starts again.
    http_t* begin();
    // Something went out or came in: the stall clock starts again.
    void progress() { sinceProgress_.restart(); }
    // After a request that got no answer the connection's state is unknown:
    // the next begin() opens a new one.
    void drop();
    // True when the connection in use had answered a request before this
    // one: a failure on it may only mean the server restarted since.
    bool reused() const { return reused_; }
    // True when the last request was given up by this side (stall or stop)
    // rather than broken by the server.
    bool gaveUp() const { return gaveUp_ != GaveUp::No; }
    // Why the last request got no answer, in words for the text log: "no
    // answer in 10 s", "connection refused", ...
    QString failure() const;
    // The request just made was answered.
    void answered() { answered_ = true; }

private:
    enum class GaveUp { No, Stall, Stop };
    static int onWait(http_t* http, void* self);

    http_t* http_ = nullptr;
    int stallMs_;
    QElapsedTimer sinceProgress_;
    GaveUp gaveUp_ = GaveUp::No;
    int connectErrno_ = 0;  // the last failed connect
    int brokenErrno_ = 0;   // the connection's error at its drop
    bool answered_ = false;
    bool reused_ = false;
};

}  // namespace kp::spool::cups
