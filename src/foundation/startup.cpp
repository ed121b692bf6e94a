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
#include <QFileInfo>
#include <memory>

namespace kp {
namespace {

constexpr int kConnectTries = 20;

QString& failureLine() {
    static QString line;
    return line;
}

QString oneLine(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ').trimmed();
}

// Held for the life of the process: while it is, a second start ends at once.
std::unique_ptr<os::SingleInstance>& instanceLock() {
    static std::unique_ptr<os::SingleInstance> lock;
    return lock;
}

bool firstInstance() {
    auto lock = std::make_unique<os::SingleInstance>(os::programName());
    if (!lock->acquired()) return false;
    instanceLock() = std::move(lock);
    return true;
}

void askPasswordWhenNeeded() {
    if (!needsPasswordPrompt(gConnStr)) return;
    // The prompt shows the connection string, so any password in it is masked;
    // the pre-filled text is a workstation setting, never a built-in one.
    gDBPassword = ui::InputBox(text::maskPasswords(gConnStr), QStringLiteral("資料庫連線密碼"),
                               ReadINI(gIniFile, QStringLiteral("PARAM"), QStringLiteral("GCNTPWD")), true);
    gConnStr = withPassword(gConnStr, gDBPassword);
}

bool connectWithRetries(const StartupSteps& steps) {
    for (int attempt = 1; attempt <= kConnectTries; ++attempt) {
        const bool open = steps.connect ? steps.connect(gConnStr) : ConnectADO(gConnStr, gCN);
        if (open) {
            SetDBType();
            return true;
        }
        os::clock().doEvents();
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

QString startFailureLine() { return failureLine(); }

bool Main(const StartupSteps& steps) {
    failureLine().clear();
    if (!firstInstance()) return false;  // silent: no box, no log, no file
    try {
        const QString folder = os::programFolder();
        QDir::setCurrent(folder);
        InitGlobal(os::programName() + QStringLiteral(".ini"), folder);
        InitMsgDB();
        DelaySec(1);
        gConnStr = ReadINI(gIniFile, QStringLiteral("PARAM"), QStringLiteral("GCNT"));
        askPasswordWhenNeeded();
        if (!connectWithRetries(steps)) {
            gMsg = connectFailureText(gConnStr, gIniFile);
            failureLine() = oneLine(gMsg);
            if (!QFileInfo::exists(gIniFile)) failureLine() += QStringLiteral(" (the settings file does not exist)");
            MsgBox(gMsg, mb::OKOnly, os::programTitle());
            return false;
        }
        ensureLogFolder(folder);
        if (steps.loadProductParams) steps.loadProductParams();
        else InitDO3();
        steps.showMainWindow();
        return true;
    } catch (...) {
        const ErrorValue e = currentError();
        if (!gMainForm) failureLine() = QStringLiteral("sub_Main: ") + oneLine(text::maskPasswords(e.description));
        ShowErrMsg(QStringLiteral("sub_Main"), e);
        return gMainForm != nullptr;
    }
}

}  // namespace kp
