/*
 * Supplies the process-wide clock and, behind it, timers built on QTimer. Each timer keeps its
 * interval and enabled flag apart from the QTimer, so the two can be set in either order.
 */
#include "platform/os/clock.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

namespace kp::os {
namespace {

class QtTimer final : public Timer {
public:
    QtTimer() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // Cleared before the callback runs, so a callback that enables the timer again is not
            // overruled.
            if (timer_.isSingleShot()) enabled_ = false;
            if (onTimeout) onTimeout();
        });
    }
    void setInterval(int ms) override {
        interval_ = ms;
        apply();
    }
    int interval() const override { return interval_; }
    void setEnabled(bool on) override {
        enabled_ = on;
        apply();
    }
    bool isEnabled() const override { return enabled_; }
    void setSingleShot(bool on) override { timer_.setSingleShot(on); }

private:
    // A Qt timer with interval 0 fires on every event pump, so 0 must stop it.
    void apply() {
        // Starting a running QTimer restarts it, so each setter call that lands here begins a full
        // interval anew.
        if (enabled_ && interval_ > 0)
            timer_.start(interval_);
        else
            timer_.stop();
    }
    QTimer timer_;
    int interval_ = 0;
    // On from the start: setting an interval above 0 is enough to run it.
    bool enabled_ = true;
};

SystemClock& systemClock() {
    static SystemClock c;
    return c;
}

Clock* g_clock = nullptr;

}  // namespace

Clock& clock() { return g_clock ? *g_clock : systemClock(); }
void setClock(Clock* c) { g_clock = c; }

QDateTime SystemClock::now() const { return QDateTime::currentDateTime(); }
void SystemClock::sleepMs(qint64 ms) {
    // A negative value cast to unsigned long would become an enormous sleep.
    if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}
void SystemClock::doEvents() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}
std::unique_ptr<Timer> SystemClock::createTimer() { return std::make_unique<QtTimer>(); }

}  // namespace kp::os
