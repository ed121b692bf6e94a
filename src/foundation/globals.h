#pragma once
// The process-wide values of the service: set at start-up, read everywhere.
// They live in this one place so every module names them the same way.

#include <QString>

namespace kp {

// Settings file and logs (InitGlobal).
inline QString gIniFile;
inline QString gLogFile;
inline QString gErrFile;

// Global settings of section "PARAM" (InitGlobal).
inline QString CustName;
inline QString CorpName;
inline QString Calendar = QStringLiteral("YYYY/MM/DD");
inline QString DateSep = QStringLiteral("/");
inline QString LogoFile;
inline QString PrintCheckLogo;
inline QString gUserID;
inline QString gPCName;
inline QString AmtFmt = QStringLiteral("#,##0");
inline QString CaptionFile;

// SQL dialect (InitGlobal sets the quote; SetDBType the rest).
inline QString gDateQuote = QStringLiteral("'");
inline QString gDBType;
inline QString gSQLNow;

// Scratch texts shared by the helpers, as the callers expect them.
inline QString gSQL;
inline QString gMsg;
inline QString gTemp;

// Business date, "YYYY/MM/DD" and "YYYYMMDD".
inline QString gOPDate;
inline QString gOPDateYMD;

}  // namespace kp
