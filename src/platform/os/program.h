#pragma once
// What the process knows of itself and of the machine it runs on.

#include <QString>

namespace kp::os {

// The program folder: where the program keeps its settings file, logs and
// other files, and the current folder once it has started. The folder named
// by the environment variable KITCHENPRINT_HOME when set (a relative name is
// taken from the current folder at its first use), else the executable's
// folder. Absolute, no trailing separator.
QString programFolder();
// Folder of the running executable (absolute, no trailing separator).
QString executableFolder();
// File name of the running executable without extension ("kitchenprint").
QString programName();
// Full path of the running executable.
QString programPath();
// The program's title: the caption of every box and window of the system.
QString programTitle();
// Version from the build: major, minor, revision.
int versionMajor();
int versionMinor();
int versionRevision();

// Login name of the user running the program; "" when the system gives none.
QString userName();
// The short host name (before the first "."), cut to 15 characters like a
// Windows computer name; "" when the system gives none.
QString computerName();

// Lets tests and embedded runs pretend to be another executable.
void setProgramPathForTesting(const QString& path);

}  // namespace kp::os
