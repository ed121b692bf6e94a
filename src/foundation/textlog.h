#pragma once
// The text log, plain text files and the error records every procedure
// reports its failures with.

#include "platform/core/error.h"

#include <QString>
#include <optional>

namespace kp {

// Appends "YYYY-MM-DD HH:MM:SS => " + text + CR LF to `pvFile` (the text log
// when absent), in code page 950. A failure is recorded under "WriteLog".
void WriteLog(const QString& psText, const std::optional<QString>& pvFile = std::nullopt);

// While one lives, lines meant for the text log itself (WriteLog without a
// file) are dropped: work tried again at every scan that already told why
// it fails would repeat the same lines for as long as it fails.
class TextLogQuiet {
public:
    TextLogQuiet();
    ~TextLogQuiet();
    TextLogQuiet(const TextLogQuiet&) = delete;
    TextLogQuiet& operator=(const TextLogQuiet&) = delete;
};

// Appends text + CR LF, no time stamp. A failure is recorded under "WriteTEXT".
void WriteTEXT(const QString& psText, const QString& psFile);

// Beep, error record, warning box, mouse pointer reset. The one-argument form
// reports the exception being handled (call it inside a catch block).
void ShowErrMsg(const QString& pvProcName);
void ShowErrMsg(const QString& pvProcName, const ErrorValue& error);

// As ShowErrMsg; returns the box's answer (1 when shown and acknowledged, 0
// when no box could be shown).
int ShowErrMsgFn(const QString& pvProcName);
int ShowErrMsgFn(const QString& pvProcName, const ErrorValue& error);

// Error record only: no beep, no box.
void WriteErrLog(const QString& pvProcName);
void WriteErrLog(const QString& pvProcName, const ErrorValue& error);

// Start-up trimming: a text log over the limit (KB of 1024 bytes, 100 when
// absent) is copied to ".Bak" and deleted; an error log over it is deleted.
void CheckLogSize(std::optional<double> pvKB = std::nullopt);
void CheckErrSize(std::optional<double> pvKB = std::nullopt);

// The error message (record lines 2 to 6), CR LF line ends.
QString errorMessage(const QString& procName, const ErrorValue& error);

}  // namespace kp
