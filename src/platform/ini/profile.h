#pragma once
// Reading a key of an INI file with the rules of the Windows profile-string
// call, which the system's settings files were written for.

#include <QString>

namespace kp::ini {

// The value of `key` in `section` of the code-page-950 INI file `path`:
// section and key matched ignoring letter case, the first key of that name
// wins, blanks around the value dropped, one pair of matching surrounding
// quotes removed, the value cut after 255 code-page bytes. A missing file,
// section or key, or a line without "=", gives "". Never throws.
QString readProfileString(const QString& path, const QString& section, const QString& key);

}  // namespace kp::ini
