#pragma once
// Opening the POS database connection.

#include "platform/db/connection.h"

#include <QString>
#include <memory>
#include <optional>

namespace kp {

// Opens a new connection into `pCN` (replacing what it held) with a 9-second
// connection time-out and `pvCmdTimeout` seconds for commands (none when
// absent). False, with an error record "ConnectADO:" + the connection string
// (passwords masked), when it cannot be opened; `pCN` then holds the
// unopened connection, and `why` (when given) the driver's reason, passwords
// masked.
bool ConnectADO(const QString& pvConnStr, std::unique_ptr<db::Connection>& pCN,
                std::optional<int> pvCmdTimeout = std::nullopt, QString* why = nullptr);

// gCN, or the "Object required" error when start-up never opened it.
db::Connection& requireCN();

// True while gCN has lost its server (a restart, a dropped network): every
// command fails until the service opens it again, so work that needs the
// database stops and waits for that instead of going on without it.
bool connectionLost();

}  // namespace kp
