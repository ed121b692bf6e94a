#pragma once

#include <QString>

namespace kp::text {

// Masks every password value of a connection string or of any text that
// holds one. The text is read into items as a connection reads it; an item
// whose key is, or ends in the word, "Password" or "Pwd" (any letter case,
// blanks of any kind around it) has its value replaced by "****" up to the
// item's end, whatever quotes or braces it holds. A value that is not
// enclosed is searched the same way, so "Data Source=x Pwd=y" loses y too.
QString maskPasswords(const QString& s);

}  // namespace kp::text
