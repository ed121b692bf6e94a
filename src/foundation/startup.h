#pragma once
// Start-up: from a bare process to the operator's window. One instance per
// machine, the settings file and logs, the POS database connection (asking
// for its password when the connection string needs one), the log folder,
// the product parameters, then the main window.

#include <QString>
#include <functional>

namespace kp {

struct StartupSteps {
    // Opens the POS database with the connection string; true when open.
    // Default: ConnectADO into gCN.
    std::function<bool(const QString& connStr)> connect;
    // Loads the product parameters. Default: InitDO3.
    std::function<void()> loadProductParams;
    // Creates the main window, keeps it in gMainForm and shows it. Start-up
    // cannot know the window (it lives in a layer above), so the program
    // passes it in.
    std::function<void()> showMainWindow;
    // True once a stop (SIGTERM, Ctrl+C) has come: the start-up ends at its
    // next look, without a window.
    std::function<bool()> stopRequested;
};

// The whole start-up. True when the main window was shown and the program
// goes on in the event loop; false when it ends here (another instance runs,
// the lock or the program folder cannot be used, no connection, a stop, or a
// failure reported as "sub_Main"). From its first step on, a write past the
// process's file-size limit fails ("File too large") instead of ending the
// process by SIGXFSZ.
bool Main(const StartupSteps& steps);

// How the last Main ended without a window: the program's exit status and
// one line for a supervisor (passwords masked; empty after a stop). Status
// 75 ("try again later") for a copy that found another copy running, 0
// after a stop.
struct StartEnd {
    int status = 0;
    QString line;
};
StartEnd startEnd();

// Why the program folder cannot serve: "" when it is a folder this process
// may write in.
QString programFolderProblem(const QString& folder);

// A connection string of the SQL Server provider ("SQLOLE" after its first
// character, any case) without "Password=" (any case) needs the password
// prompt.
bool needsPasswordPrompt(const QString& connStr);

// The connection string with the typed password appended.
QString withPassword(const QString& connStr, const QString& password);

// The box text when no connection try succeeded: password values masked.
QString connectFailureText(const QString& connStr, const QString& iniFile);

}  // namespace kp
