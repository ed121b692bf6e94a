#pragma once
// A clock for tests: time moves only when told, sleeps are recorded and
// advance time, timers fire as time is advanced.

#include "platform/os/clock.h"

#include <vector>

namespace kp::os {

class FakeClock final : public Clock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2024, 3, 7), QTime(14, 5, 9)));
    ~FakeClock() override;

    QDateTime now() const override { return now_; }
    void sleepMs(qint64 ms) override;
    void doEvents() override;
    std::unique_ptr<Timer> createTimer() override;

    // Moves time forward by `ms`, firing every timer that falls due on the
    // way, in time order.
    void advance(qint64 ms);
    void setNow(const QDateTime& t) { now_ = t; }

    std::vector<qint64> sleeps;  // every sleepMs call, in order
    int doEventsCalls = 0;
    std::function<void()> onDoEvents;  // lets a test act "during" an event pump
    std::function<void()> onSleep;     // ... or during a sleep, once time has moved

private:
    friend class FakeTimer;
    class FakeTimer;
    void forget(FakeTimer* t);
    QDateTime now_;
    std::vector<FakeTimer*> timers_;
};

}  // namespace kp::os
