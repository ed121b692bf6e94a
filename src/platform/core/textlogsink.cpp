/*
 * Keeps one process-wide callback for log lines; setting it replaces the previous one, and lines
 * arriving while it is empty are dropped.
 */
#include "platform/core/textlogsink.h"

namespace kp {
namespace {

std::function<void(const QString&)>& sink() {
    static std::function<void(const QString&)> s;
    return s;
}

}  // namespace

void setTextLogSink(std::function<void(const QString& line)> s) { sink() = std::move(s); }

void toTextLog(const QString& line) {
    if (sink()) sink()(line);
}

}  // namespace kp
