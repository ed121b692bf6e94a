#pragma once
// SIGTERM (a service manager's stop, a shutdown) and SIGINT (Ctrl+C) become
// a call on the event loop, so the program can finish the work in flight
// and end in order instead of being cut off mid-job.

#include <QtGlobal>
#include <functional>

namespace kp::os {

// From now on each SIGTERM or SIGINT runs `onStop` once on the thread of
// the event loop, the next time it processes events. A later call replaces
// `onStop`; an empty one restores the signals' default action.
void onStopSignal(std::function<void()> onStop);

// True once SIGTERM or SIGINT arrived while `onStop` was set: the handler
// notes it at once, so work that runs without pumping events (a long run of
// strips or labels) can stop between two pieces of paper. The first call
// that answers true takes the request's time (the handler may not read a
// clock); every document the print control submits makes this call, as
// does a drawer pulse sent past it, so the time is at the latest that of
// the first paper after the signal. Setting the handlers again, or
// restoring the defaults, clears it.
bool stopRequested();

// The flag the signal handler sets (non-zero once a stop arrived), for a
// library wait that watches one itself (libcups' connect takes it as its
// cancel flag).
int* stopFlag();

// How long the round in flight may go on printing after a stop request.
inline constexpr qint64 kStopGraceMs = 10000;

// True once a stop request is older than kStopGraceMs on the process clock
// (os::clock()): the round still printing then is cut at its next row
// boundary. The time counts from the first look at the request: the first
// document submitted after the signal, or this call, stopRequested() or the
// event loop taking it up, whichever comes first; a second signal does not
// move it.
bool stopOverdue();

}  // namespace kp::os
