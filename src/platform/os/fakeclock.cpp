/*
 * Simulates time without an event loop: the clock lists the timers it handed out, and advance
 * moves now_ from one due time to the next, firing as it goes. Sleeping moves time but fires
 * nothing; timers passed over wait for the next advance. Clock and timer may be destroyed in
 * either order, as each unhooks itself from the other.
 */
#include "platform/os/fakeclock.h"

#include <algorithm>

namespace kp::os {

class FakeClock::FakeTimer final : public Timer {
public:
    explicit FakeTimer(FakeClock* c) : clock_(c) {}
    ~FakeTimer() override {
        if (clock_) clock_->forget(this);
    }
    void setInterval(int ms) override {
        interval_ = ms;
        rearm();
    }
    int interval() const override { return interval_; }
    void setEnabled(bool on) override {
        enabled_ = on;
        rearm();
    }
    bool isEnabled() const override { return enabled_; }
    void setSingleShot(bool on) override { singleShot_ = on; }

    void rearm() {
        if (clock_) due_ = clock_->now_.addMSecs(interval_);
    }
    void fire() {
        // Disabled or rearmed before the callback, so changes the callback makes to the timer
        // stand.
        if (singleShot_) enabled_ = false;
        else rearm();
        if (onTimeout) onTimeout();
    }
    FakeClock* clock_;
    QDateTime due_;
    int interval_ = 0;
    bool enabled_ = true;
    bool singleShot_ = false;
};

FakeClock::FakeClock(QDateTime start) : now_(std::move(start)) {}

FakeClock::~FakeClock() {
    for (FakeTimer* t : timers_) t->clock_ = nullptr;
}

void FakeClock::sleepMs(qint64 ms) {
    sleeps.push_back(ms);
    if (ms > 0) now_ = now_.addMSecs(ms);
    if (onSleep) onSleep();
}

void FakeClock::doEvents() {
    ++doEventsCalls;
    if (onDoEvents) onDoEvents();
}

std::unique_ptr<Timer> FakeClock::createTimer() {
    auto t = std::make_unique<FakeTimer>(this);
    timers_.push_back(t.get());
    return t;
}

void FakeClock::forget(FakeTimer* t) { std::erase(timers_, t); }

void FakeClock::advance(qint64 ms) {
    const QDateTime end = now_.addMSecs(ms);
    for (;;) {
        // Searched anew after each firing, because a callback may add or rearm timers. On equal
        // due times the one created first wins.
        FakeTimer* next = nullptr;
        for (FakeTimer* t : timers_)
            if (t->isActive() && t->due_ <= end && (!next || t->due_ < next->due_)) next = t;
        if (!next) break;
        // A timer may be overdue after a sleep, and time must not step back to it. Interval 100,
        // sleepMs(250), advance(0): it fires once at 250 and is next due at 350.
        now_ = std::max(now_, next->due_);
        next->fire();
    }
    now_ = end;
}

}  // namespace kp::os
