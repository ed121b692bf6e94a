#pragma once
// The spooler's query helper, shared by its parts (the queues, the crash
// recovery, the watch over accepted jobs).

#include "platform/spool/cupsrequest.h"
#include "platform/spool/cupsspooler.h"

namespace kp::spool {

template <typename Build>
auto CupsSpooler::ask(Build&& build) const {
    cups::IppPtr answer;
    if (!exchange([&](http_t* http) { return (answer = build().send(http)) != nullptr; })) return cups::IppPtr();
    lastError_ = ippGetStatusCode(answer.get());
    if (lastError_ >= kIppFirstError) answer.reset();
    return answer;
}

}  // namespace kp::spool
