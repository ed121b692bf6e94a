#pragma once
// The business date, reloaded from the parameter "OPDATE" after every
// successful poll.

#include <QString>
#include <functional>

namespace kp::service {

// Reads "OPDATE" through `param` (getParamValue). When it is found and is a
// date, gOPDate becomes it written "YYYY/MM/DD" and gOPDateYMD "YYYYMMDD",
// and the result is true; anything else leaves both unchanged.
bool reloadBusinessDate(const std::function<bool(const QString& id, QString& value)>& param);

}  // namespace kp::service
