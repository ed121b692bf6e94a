#include "foundation/textlog.h"

#include "foundation/globals.h"
#include "platform/core/notifier.h"
#include "platform/os/clock.h"
#include "platform/os/program.h"
#include "platform/text/cp950.h"
#include "platform/text/mask.h"

#include <QFile>

namespace kp {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Opens, appends, closes: no handle stays open between records, so other
// programs can read the files meanwhile.
bool appendAnsi(const QString& path, const QString& text, ErrorValue* failure) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) {
        if (failure) *failure = {err::PathNotFound, QStringLiteral("Path not found: %1 (%2)").arg(path, f.errorString())};
        return false;
    }
    const QByteArray bytes = text::toAnsi(text);
    if (f.write(bytes) != bytes.size()) {
        if (failure) *failure = {err::DiskFull, QStringLiteral("Cannot write %1 (%2)").arg(path, f.errorString())};
        return false;
    }
    return true;
}

void writeErrorRecord(const QString& procName, const ErrorValue& error) {
    const QString stamp = os::clock().now().toString(QStringLiteral("yy/MM/dd, HH:mm:ss"));
    const QString record = QStringLiteral("**記錄時間 - ") + stamp + QStringLiteral(" ") + kCrLf +
                           errorMessage(procName, error);
    appendAnsi(gErrFile, record, nullptr);  // a lost error record has no one left to tell
}

// While the POS database is away every step that needs it fails the same
// way: the outage is told once, by its first failure; the rest would only
// repeat it (a record, a box) until the service has the connection again.
bool repeatsOutage() {
    static int told = 0;
    if (!gCN || !gCN->lost()) return false;
    if (told == gCN->outage()) return true;
    told = gCN->outage();
    return false;
}

void checkSize(const QString& path, std::optional<double> kb, bool keepCopy) {
    const double limit = kb.value_or(100.0) * 1024.0;
    QFile f(path);
    if (!f.exists() || static_cast<double>(f.size()) <= limit) return;
    if (keepCopy) {
        const QString bak = path + QStringLiteral(".Bak");
        QFile::remove(bak);
        if (!QFile::copy(path, bak)) return;
    }
    QFile::remove(path);
}

}  // namespace

QString errorMessage(const QString& procName, const ErrorValue& error) {
    // Connection strings reach records through procedure names and driver
    // texts: no password ever lands in a file or a box.
    return QStringLiteral("處理程序: (") + text::maskPasswords(procName) + QStringLiteral(")") + kCrLf +
           QStringLiteral("執行錯誤, 代碼: ") + QString::number(error.number) + kCrLf +
           QStringLiteral("訊息: ") + kCrLf + QStringLiteral("     ") + text::maskPasswords(error.description) +
           kCrLf + kCrLf;
}

namespace {
int quietLevel = 0;
}  // namespace

TextLogQuiet::TextLogQuiet() { ++quietLevel; }
TextLogQuiet::~TextLogQuiet() { --quietLevel; }

void WriteLog(const QString& psText, const std::optional<QString>& pvFile) {
    if (quietLevel > 0 && !pvFile) return;
    const QString stamp = os::clock().now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    ErrorValue failure;
    if (!appendAnsi(pvFile.value_or(gLogFile), stamp + QStringLiteral(" => ") + text::maskPasswords(psText) + kCrLf,
                    &failure))
        WriteErrLog(QStringLiteral("WriteLog"), failure);
}

void WriteTEXT(const QString& psText, const QString& psFile) {
    ErrorValue failure;
    if (!appendAnsi(psFile, psText + kCrLf, &failure)) WriteErrLog(QStringLiteral("WriteTEXT"), failure);
}

void WriteErrLog(const QString& pvProcName) { WriteErrLog(pvProcName, currentError()); }

void WriteErrLog(const QString& pvProcName, const ErrorValue& error) {
    try {
        if (repeatsOutage()) return;
        writeErrorRecord(pvProcName, error);
    } catch (...) {
    }
}

int ShowErrMsgFn(const QString& pvProcName) { return ShowErrMsgFn(pvProcName, currentError()); }

int ShowErrMsgFn(const QString& pvProcName, const ErrorValue& error) {
    int answer = 0;
    try {
        if (repeatsOutage()) return 0;
    } catch (...) {
    }
    try {
        notifier().beep();
    } catch (...) {
    }
    const QString message = errorMessage(pvProcName, error);
    try {
        writeErrorRecord(pvProcName, error);
    } catch (...) {
    }
    try {
        answer = notifier().msgBox(message, mb::OKOnly | mb::Exclamation, os::programTitle());
    } catch (...) {
        answer = 0;
    }
    try {
        notifier().resetCursor();
    } catch (...) {
    }
    return answer;
}

void ShowErrMsg(const QString& pvProcName) { ShowErrMsgFn(pvProcName, currentError()); }

void ShowErrMsg(const QString& pvProcName, const ErrorValue& error) { ShowErrMsgFn(pvProcName, error); }

void CheckLogSize(std::optional<double> pvKB) { checkSize(gLogFile, pvKB, true); }

void CheckErrSize(std::optional<double> pvKB) { checkSize(gErrFile, pvKB, false); }

}  // namespace kp
