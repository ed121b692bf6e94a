#pragma once
// The busy guard: one flag that marks the service's work (Start's work, a
// tick, a reprint's print and mark, a printer test, a printer change), so
// that events pumped inside that work neither start more of it nor end the
// program under it. It is never held while a dialog waits for the operator:
// a box that only informs, raised while it is held, is shown once it is
// released (and the service timer re-armed), so printing goes on meanwhile.

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace kp::service {

class BusyGuard {
public:
    // Holds the guard until destroyed; releasing it runs a deferred request.
    class Hold {
    public:
        Hold(Hold&& other) noexcept;
        Hold& operator=(Hold&&) = delete;
        Hold(const Hold&) = delete;
        ~Hold();

    private:
        friend class BusyGuard;
        explicit Hold(BusyGuard* g) : guard_(g) {}
        BusyGuard* guard_;
    };

    BusyGuard() = default;
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

    bool held() const { return held_; }

    // Takes the guard for work started by a button. When it is held already,
    // writes one text-log line naming `action` and gives nothing: the button
    // returns at once, without a box.
    [[nodiscard]] std::optional<Hold> take(const QString& action);
    // Takes the guard for a tick: when it is held, gives nothing and logs
    // nothing (the tick re-arms and tries again).
    [[nodiscard]] std::optional<Hold> takeQuietly();

    // Stop is never refused: pressed while Start's work holds the guard, it is
    // remembered for Start to honour before it arms the service timer.
    void requestStop() { stopRequested_ = true; }
    // True once after a remembered Stop; clears it.
    bool takeStopRequest();

    // Runs `request` now when the guard is free; otherwise once, from the
    // event loop, after the work in flight has released it. Only the first
    // deferred request is kept (an exit asked for twice runs once).
    void whenFree(std::function<void()> request);
    // True while a deferred request waits: long work stops after the group in
    // flight so the request is not kept waiting.
    bool requestPending() const { return pending_.has_value(); }

private:
    void release();
    void runPendingWhenFree();

    bool held_ = false;
    bool stopRequested_ = false;
    std::optional<std::function<void()>> pending_;
    QObject context_;  // ends queued calls with the guard
};

}  // namespace kp::service
