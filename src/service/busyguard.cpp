#include "service/busyguard.h"

#include "foundation/textlog.h"
#include "platform/core/notifier.h"

#include <QTimer>

namespace kp::service {

BusyGuard::Hold::Hold(Hold&& other) noexcept : guard_(other.guard_) { other.guard_ = nullptr; }

BusyGuard::Hold::~Hold() {
    if (guard_) guard_->release();
}

std::optional<BusyGuard::Hold> BusyGuard::take(const QString& action) {
    if (held_) {
        WriteLog(QStringLiteral("服務作業進行中, 不執行: ") + action);
        return std::nullopt;
    }
    return takeQuietly();
}

std::optional<BusyGuard::Hold> BusyGuard::takeQuietly() {
    if (held_) return std::nullopt;
    held_ = true;
    holdBoxes();
    return Hold(this);
}

bool BusyGuard::takeStopRequest() {
    const bool was = stopRequested_;
    stopRequested_ = false;
    return was;
}

void BusyGuard::whenFree(std::function<void()> request) {
    if (!held_) {
        request();
        return;
    }
    if (!pending_) pending_ = std::move(request);
}

void BusyGuard::release() {
    held_ = false;
    releaseBoxes();
    // The request runs from the event loop, not from inside the code that is
    // unwinding its work, so nothing of that work runs after it.
    if (pending_) QTimer::singleShot(0, &context_, [this] { runPendingWhenFree(); });
}

void BusyGuard::runPendingWhenFree() {
    if (held_ || !pending_) return;  // new work began first: its release posts again
    auto request = std::move(*pending_);
    pending_.reset();
    request();
}

}  // namespace kp::service
