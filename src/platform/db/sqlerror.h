#pragma once

#include "platform/core/error.h"

#include <QSqlError>

namespace kp::db {

// The error a driver reported, as the system records it: the native code as
// the number when it is numeric, else the unspecified provider failure with
// the native code in the description. Passwords never reach the text, and
// the text is never empty: a statement's error without a text takes the
// connection's (`fallback`), and failing that says what kind of error it was
// and which statement (`statement`, its fixed text; values are bound, never
// part of it) was being run.
Error toError(const QSqlError& e, const QSqlError& fallback = QSqlError(), const QString& statement = QString());

}  // namespace kp::db
