#pragma once
// File, process and port helpers.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace kp {

// True for an existing folder / an existing entry that is not a folder. A
// "C:\..." path is looked up under the drive root.
bool DirExists(const QString& path);
bool FileExists(const QString& path);

// True when both paths name one existing file (the same device and inode),
// however they are spelled.
bool isSameFile(const QString& a, const QString& b);

// The path with `psSep` appended when its last character differs from it.
QString AddPathSep(const QString& path, const QString& psSep);

// Runs a program with its arguments (argv[0] is the program; no shell) and
// waits for its end while the window stays responsive. Returns its exit code,
// or a negative code when it cannot be started. The window style is kept for
// callers; there is no window to style here.
int ShellWait(const QStringList& argv, std::optional<int> pvWindowStyle = std::nullopt);

// True when the port can be opened, or when the name is no port name.
bool PortReady(const QString& pvPort);

// Sets a COM port to the baud rate (9600 when absent or not a number), no
// parity, 8 data bits, 1 stop bit. False with a box for a name that is not
// "COM…", false with a text-log line when the port cannot be set.
bool ResetComPort(const QString& pvPort, const QVariant& pvBaud = {});

}  // namespace kp
