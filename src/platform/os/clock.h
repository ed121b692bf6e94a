#pragma once
// Time, sleeping and timers go through this one interface, so a test of
// twenty connection tries or of a 60-tick check runs in milliseconds.

#include <QDateTime>
#include <functional>
#include <memory>

namespace kp::os {

// A timer with the classic semantics: it fires every `interval` ms while it
// is enabled and the interval is above 0. Interval 0 means stopped.
class Timer {
public:
    virtual ~Timer() = default;
    virtual void setInterval(int ms) = 0;
    virtual int interval() const = 0;
    virtual void setEnabled(bool on) = 0;
    virtual bool isEnabled() const = 0;
    // Fires once, then disables itself.
    virtual void setSingleShot(bool on) = 0;
    bool isActive() const { return isEnabled() && interval() > 0; }

    std::function<void()> onTimeout;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // Blocks the thread; no events are processed meanwhile.
    virtual void sleepMs(qint64 ms) = 0;
    // Processes pending window events once (the classic DoEvents).
    virtual void doEvents() = 0;
    virtual std::unique_ptr<Timer> createTimer() = 0;
};

// The process clock: real time and Qt timers unless a test installed another.
Clock& clock();
// Installs `c` as the process clock (nullptr restores the real one). The
// caller keeps ownership and must outlive its use.
void setClock(Clock* c);

// The real clock.
class SystemClock final : public Clock {
public:
    QDateTime now() const override;
    void sleepMs(qint64 ms) override;
    void doEvents() override;
    std::unique_ptr<Timer> createTimer() override;
};

}  // namespace kp::os
