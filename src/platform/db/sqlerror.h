#pragma once

#include "platform/core/error.h"

#include <QSqlError>

namespace kp::db {

// The error a driver reported, as the system records it: the native code as
// the number when it is numeric, else the unspecified provider failure with
// the native code in the description. Passwords never reach the text.
Error toError(const QSqlError& e);

}  // namespace kp::db
