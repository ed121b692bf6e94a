#pragma once
// The print server as the print jobs see it. A server that does not answer
// lists no printer and takes no paper; that is an outage, not a missing
// printer: a job stops before any further paper without the missing-printer
// log line, and its round waits for the server (the service says so once).

namespace kp::render {

// True while the process spooler's print server does not answer.
bool printServerAway();

}  // namespace kp::render
