/*
 * Sets up the program's global settings from an INI file at start-up and wraps a few system
 * lookups. InitGlobal works in a fixed order: it settles the three file paths, routes box and log
 * text to WriteLog, trims the logs and only then reads the keys. ReadINI does each lookup, using
 * the path just placed in gIniFile.
 */
#include "foundation/inifile.h"

#include "foundation/globals.h"
#include "foundation/textlog.h"
#include "platform/core/notifier.h"
#include "platform/core/textlogsink.h"
#include "platform/ini/profile.h"
#include "platform/os/paths.h"
#include "platform/os/program.h"

#include <QDir>

namespace kp {

QString ReadINI(const QString& psFile, const QString& psSection, const QString& psKey) {
    return ini::readProfileString(psFile, psSection, psKey);
}

QString GetWinUserName() { return os::userName(); }

QString GetPCName() { return os::computerName(); }

void InitGlobal(const std::optional<QString>& pvIniName, const std::optional<QString>& pvFolder) {
    try {
        const QString programFolder = os::programFolder();
        QDir::setCurrent(programFolder);

        const QString iniName = pvIniName.value_or(QStringLiteral("VXPARAM.INI"));
        const QString name = os::programName();
        // With a folder given, all three files sit side by side in it; without one they go to DAT
        // and LOG beside the program folder. A program named X logs to X.LOG and X.ERR.
        if (pvFolder) {
            gIniFile = os::joinPath(*pvFolder, iniName);
            gLogFile = os::joinPath(*pvFolder, name + QStringLiteral(".LOG"));
            gErrFile = os::joinPath(*pvFolder, name + QStringLiteral(".ERR"));
        } else {
            gIniFile = os::joinPath(programFolder, QStringLiteral("../DAT/") + iniName);
            gLogFile = os::joinPath(programFolder, QStringLiteral("../LOG/") + name + QStringLiteral(".LOG"));
            gErrFile = os::joinPath(programFolder, QStringLiteral("../LOG/") + name + QStringLiteral(".ERR"));
        }
        // A box that cannot be shown (no display) still leaves its text behind.
        setHeadlessBoxSink([](const QString& text) { WriteLog(text); });
        setTextLogSink([](const QString& line) { WriteLog(line); });

        CheckLogSize(1000);
        CheckErrSize(1000);

        const QString section = QStringLiteral("PARAM");
        auto key = [&](const char* k) { return ReadINI(gIniFile, section, QString::fromLatin1(k)); };
        // An empty value counts as missing, so a key that is present but blank also gets the
        // default.
        auto orDefault = [](const QString& v, const QString& d) { return v.isEmpty() ? d : v; };

        CustName = key("CustName");
        CorpName = key("CorpName");
        Calendar = orDefault(key("Calendar"), QStringLiteral("YYYY/MM/DD"));
        DateSep = orDefault(key("DateSep"), QStringLiteral("/"));
        LogoFile = key("LogoFile");
        const QString checkLogo = key("PrintCheckLogo");
        // A blank key must stay blank: joined to the path, it would name the DAT folder instead of
        // no logo.
        PrintCheckLogo = checkLogo.isEmpty() ? QString() : os::joinPath(programFolder, QStringLiteral("../DAT/") + checkLogo);
        gUserID = key("DefUserID");
        // Only the system user name is cut to 20 characters; a configured DefUserID is taken at
        // its full length.
        if (gUserID.isEmpty()) gUserID = GetWinUserName().left(20);
        gPCName = GetPCName();
        AmtFmt = orDefault(key("AmtFmt"), QStringLiteral("#,##0"));
        CaptionFile = key("CaptionFile");
        // Set here rather than read from the file; getXXNo compares against this value when it
        // picks its path.
        gDateQuote = QStringLiteral("'");
    } catch (...) {
        ShowErrMsg(QStringLiteral("InitGlobal"));
    }
}

}  // namespace kp
