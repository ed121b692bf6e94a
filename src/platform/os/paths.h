#pragma once
// Paths: the Windows paths the system was written with, mapped onto this
// machine, and file names made from outside text.

#include <QString>

namespace kp::os {

// Root under which "C:\..." paths live: $KITCHENPRINT_DRIVE_C, else "/".
QString driveRoot();

// Maps a path written the Windows way onto this machine: "X:\a\b" (any drive
// letter) goes under the drive root, and every "\" becomes "/". A relative
// path stays relative.
QString mapWindowsPath(const QString& path);

// Joins path parts with the native separator; a part may itself hold "\"
// separators, which are converted.
QString joinPath(const QString& a, const QString& b);

// A single file name made from outside text (a printer name): path
// separators, ":", ".." and control characters become "_", so the result
// always names one file inside its folder. Plain names are unchanged; an
// empty or all-dot name becomes "_".
QString safeFileName(const QString& name);

}  // namespace kp::os
