#include "foundation/startup.h"

#include "foundation/dbconnect.h"
#include "foundation/dialect.h"
#include "foundation/filehelpers.h"
#include "foundation/globals.h"
#include "foundation/inifile.h"
#include "foundation/msgdb.h"
#include "foundation/productparams.h"
#include "foundation/texthelpers.h"
#include "foundation/textlog.h"
#include "platform/core/error.h"
#include "platform/core/notifier.h"
#include "platform/os/clock.h"
#include "platform/os/instance.h"
#include "platform/os/paths.h"
#include "platform/os/program.h"
#include "platform/text/mask.h"
#include "platform/ui/inputbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <csignal>
#include <memory>
#include <fcntl.h>
#include <unistd.h>

namespace kp {
namespace {

constexpr int kConnectTries = 20;

StartEnd& lastEnd() {
    static StartEnd end;
    return end;
}

void endWith(int status, const QString& line) { lastEnd() = {status, line}; }

QString oneLine(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ').trimmed();
}

// Held for the life of the process: while it is, a second start ends at once.
std::unique_ptr<os::SingleInstance>& instanceLock() {
    static std::unique_ptr<os::SingleInstance> lock;
    return lock;
}

// Another copy that runs ends this one with "try again later" (EX_TEMPFAIL,
// 75): a service manager that restarts failed starts takes over once that
// copy ends, e.g. one started by hand. A lock that cannot be had for any
// other reason is a failure (status 1). Either way one line, on standard
// error only.
constexpr int kOtherCopyStatus = 75;

bool firstInstance() {
    auto lock = std::make_unique<os::SingleInstance>(os::programName());
    if (!lock->acquired()) {
        endWith(lock->outcome() == os::SingleInstance::Outcome::OtherCopyRuns ? kOtherCopyStatus : 1,
                lock->refusal());
        return false;
    }
    instanceLock() = std::move(lock);
    return true;
}

bool stopped(const StartupSteps& steps) { return steps.stopRequested && steps.stopRequested(); }

void askPasswordWhenNeeded() {
    if (!needsPasswordPrompt(gConnStr)) return;
    // The prompt shows the connection string, so any password in it is masked;
    // the pre-filled text is a workstation setting, never a built-in one.
    gDBPassword = ui::InputBox(text::maskPasswords(gConnStr), QStringLiteral("資料庫連線密碼"),
                               ReadINI(gIniFile, QStringLiteral("PARAM"), QStringLiteral("GCNTPWD")), true);
    gConnStr = withPassword(gConnStr, gDBPassword);
}

// `why`: the driver's reason of the last failed try, passwords masked.
bool connectWithRetries(const StartupSteps& steps, QString& why) {
    for (int attempt = 1; attempt <= kConnectTries; ++attempt) {
        const bool open = steps.connect ? steps.connect(gConnStr) : ConnectADO(gConnStr, gCN, std::nullopt, &why);
        if (open) {
            SetDBType();
            return true;
        }
        os::clock().doEvents();  // where a stop that came meanwhile is seen
        if (stopped(steps)) return false;
        DelaySec(0.5F);
    }
    return false;
}

void ensureLogFolder(const QString& programFolder) {
    const QString log = os::joinPath(programFolder, QStringLiteral("LOG"));
    if (DirExists(log)) return;
    if (!QDir().mkdir(log)) throw Error(err::PathFileAccess, QStringLiteral("Path/File access error: ") + log);
}

}  // namespace

bool needsPasswordPrompt(const QString& connStr) {
    return connStr.indexOf(QStringLiteral("SQLOLE"), 1, Qt::CaseInsensitive) >= 1 &&
           !connStr.contains(QStringLiteral("Password="), Qt::CaseInsensitive);
}

QString withPassword(const QString& connStr, const QString& password) {
    // A typed ";", a leading quote or brace, or surrounding blanks would end
    // or change the value: such a password goes in double quotes (a quote
    // inside doubled), so the connection gets all of it and masking hides
    // all of it.
    const bool plain = !password.contains(u';') && password.trimmed() == password &&
                       !password.startsWith(u'"') && !password.startsWith(u'\'') && !password.startsWith(u'{');
    QString value = password;
    if (!plain) value = u'"' + value.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
    return connStr + QStringLiteral(";Password=") + value + u';';
}

QString connectFailureText(const QString& connStr, const QString& iniFile) {
    return QStringLiteral("連線失敗!\r\n") + text::maskPasswords(connStr) + QStringLiteral("\r\n請檢查GCNT設定:") + iniFile;
}

StartEnd startEnd() { return lastEnd(); }

QString programFolderProblem(const QString& folder) {
    const QFileInfo info(folder);
    if (!info.exists()) return QStringLiteral("the program folder %1 does not exist").arg(folder);
    if (!info.isDir()) return QStringLiteral("the program folder %1 is not a folder").arg(folder);
    // As the process's effective user, who writes the files.
    if (::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return QStringLiteral("the program folder %1 is not writable (owner %2)").arg(folder, info.owner());
    return {};
}

bool Main(const StartupSteps& steps) {
    endWith(0, {});
    // A write past the file-size limit (ulimit -f) then fails as on a full
    // disk ("File too large") and is reported as such, where the signal's
    // default action would end the service in the middle of its work.
    std::signal(SIGXFSZ, SIG_IGN);
    // A second copy leaves no box, no log line and no file: its one line
    // goes to standard error.
    if (!firstInstance()) return false;
    // A start that ends here lets go of the lock it took.
    auto release = qScopeGuard([] { instanceLock().reset(); });
    try {
        const QString folder = os::programFolder();
        // Nothing can be kept without it: no settings, no logs, no LOG folder.
        if (const QString problem = programFolderProblem(folder); !problem.isEmpty()) {
            const bool named = !qEnvironmentVariable("KITCHENPRINT_HOME").isEmpty();
            endWith(1, problem + (named ? QStringLiteral(" (named by KITCHENPRINT_HOME)")
                                        : QStringLiteral(" (the executable's folder; KITCHENPRINT_HOME names another)")));
            return false;
        }
        QDir::setCurrent(folder);
        InitGlobal(os::programName() + QStringLiteral(".ini"), folder);
        InitMsgDB();
        DelaySec(1);
        if (stopped(steps)) return false;
        gConnStr = ReadINI(gIniFile, QStringLiteral("PARAM"), QStringLiteral("GCNT"));
        askPasswordWhenNeeded();
        QString why;
        if (!connectWithRetries(steps, why)) {
            if (stopped(steps)) return false;  // status 0, nothing to say
            gMsg = connectFailureText(gConnStr, gIniFile);
            QString line = oneLine(gMsg);
            if (!QFileInfo::exists(gIniFile)) line += QStringLiteral(" (the settings file does not exist)");
            // The box's text names no reason; the supervisor's log gets the
            // driver's (a refused password, an unknown host).
            if (!why.isEmpty()) line += QStringLiteral("; the last try: ") + oneLine(why);
            endWith(1, line);
            MsgBox(gMsg, mb::OKOnly, os::programTitle());
            if (stopped(steps)) endWith(0, {});
            return false;
        }
        ensureLogFolder(folder);
        if (steps.loadProductParams) steps.loadProductParams();
        else InitDO3();
        steps.showMainWindow();
        release.dismiss();
        return true;
    } catch (...) {
        const ErrorValue e = currentError();
        if (!gMainForm) endWith(1, QStringLiteral("sub_Main: ") + oneLine(text::maskPasswords(e.description)));
        ShowErrMsg(QStringLiteral("sub_Main"), e);
        if (gMainForm) release.dismiss();
        return gMainForm != nullptr;
    }
}

}  // namespace kp
