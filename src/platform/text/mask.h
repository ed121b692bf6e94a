#pragma once

#include <QString>

namespace kp::text {

// Masks every password value of a connection string or of any text that
// holds one: the value after "Password=" or "Pwd=" (any letter case) up to the
// next ";" or the end, a quoted ('…', "…") or braced ({…}) value whole.
QString maskPasswords(const QString& s);

}  // namespace kp::text
