#pragma once
// The counting of the service tick: the poll comes every KPCycleTime ticks,
// the printer-problem check every 60 ticks. Both counters live as long as
// the window; Start and Stop do not reset them.

namespace kp::service {

class ServiceTick {
public:
    static constexpr int kCheckEvery = 60;

    struct Due {
        bool poll = false;
        bool printerCheck = false;
    };

    // Counts one tick and says what is due; a due counter starts again at 0.
    // `cycleTime` may be fractional: 2.5 polls every third tick.
    Due count(double cycleTime);

    int pollCounter() const { return poll_; }
    int checkCounter() const { return check_; }

private:
    int poll_ = 0;
    int check_ = 0;
};

}  // namespace kp::service
